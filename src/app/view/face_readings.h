// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter face as a screen reader reads it: one reading a field, in words
// ("Voltage, 11.99 V", "Current, 931.9 mA", "Clock, 02:35", "Output, on"),
// from the labels' captions. The prefixes count as the frame shows or hides
// them; a blink (a field flashing, the point of the fourth figure, the
// clock's colon) changes nothing a reading says.
#include <QCoreApplication>
#include <QString>
#include <vector>

#include "shell/form1.h"

namespace pm48::app {

struct FaceReading {
    QString text;
    std::vector<const Control*> shownBy;  // the labels and pictures it is read from
};

class FaceReadings {
    Q_DECLARE_TR_FUNCTIONS(pm48::app::FaceReadings)
public:
    static std::vector<FaceReading> of(const Form1& form);
};

}  // namespace pm48::app
