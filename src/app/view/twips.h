// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places and sizes of the window's controls are kept in twips, 1440 to the
// inch; the view turns them into pixels with the screen's logical DPI (15
// twips to the pixel at 96 DPI).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

#include "shell/controls.h"

namespace pm48::app {

constexpr double kTwipsPerInch = 1440.0;

class Twips {
public:
    Twips(double dpiX = 96, double dpiY = 96) : dpiX_(dpiX), dpiY_(dpiY) {}

    int x(int twips) const { return toPixels(twips, dpiX_); }
    int y(int twips) const { return toPixels(twips, dpiY_); }
    int fromX(int pixels) const { return toTwips(pixels, dpiX_); }
    int fromY(int pixels) const { return toTwips(pixels, dpiY_); }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QRect rect(const Place& p) const { return {x(p.left), y(p.top), x(p.width), y(p.height)}; }
    QPoint point(int left, int top) const { return {x(left), y(top)}; }

private:
    static int toPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }
    static int toTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi)); }
    double dpiX_, dpiY_;
};

}  // namespace pm48::app
