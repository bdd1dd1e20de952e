// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the meter window asks of its chart. The chart window, with Qt Charts
// and the OpenGL libraries that come with it, lives in a module of its own
// (pm48-chart.so) that pm48 loads the first time the chart is asked for: a
// window whose chart is never opened neither loads them nor keeps them in
// memory, about 2 MB.
#include <functional>

class QString;
class QWidget;

namespace pm48::chart {

class LiveHistory;

enum class ChartSpan { Minute, TenMinutes, Hour, Everything };

class ChartPanel {
public:
    virtual ~ChartPanel() = default;
    virtual QWidget* widget() = 0;
    virtual void setSpan(ChartSpan span) = 0;
    // Shows the recording at path; false: it cannot be read (error says why).
    virtual bool openRecording(const QString& path, QString* error) = 0;
    virtual void openRecordingDialog() = 0;
};

// Makes the chart window of the live history; null, with error saying why,
// when it cannot.
using MakeChart = std::function<ChartPanel*(LiveHistory& live, QWidget* parent, QString* error)>;

}  // namespace pm48::chart
