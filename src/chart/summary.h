// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One reading of one figure, or a bucket of them: where a query's points and
// the reduction's input meet.
namespace pm48::chart {

struct Summary {
    double t;                     // the first reading's time
    double tEnd;                  // the last reading's time (t for one reading)
    float first, min, max, last;  // NaN: the figure was unknown
    bool breakBefore;             // the line does not join this to the point before
};

}  // namespace pm48::chart
