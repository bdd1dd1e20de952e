// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the chart window from the chart module, loaded at the first call:
// pm48-chart.so beside the program (a build tree), else where it is
// installed, relative to the program (lib/pm48/modules beside bin).
#include <QString>
#include <QStringList>

#include "app/chart/chart_panel.h"

namespace pm48::chart {

// The module's paths, in the order they are tried.
QStringList chartModulePaths();
MakeChart chartFromModule(QStringList paths = chartModulePaths());

}  // namespace pm48::chart
