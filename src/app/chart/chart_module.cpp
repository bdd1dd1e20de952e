// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the chart module, which pm48 looks up by this name.
#include <QtGlobal>

#include "app/chart/chart_window.h"

extern "C" Q_DECL_EXPORT pm48::chart::ChartPanel* pm48MakeChartWindow(pm48::chart::LiveHistory& live, QWidget* parent) {
    return new pm48::chart::ChartWindow(live, parent);
}
