// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An opaque picture kept as runs of equal pixels along its rows. The meter
// panel is a vertical gradient with stripes: each of its rows is one colour
// but for the frame at its ends, so its 1.5 MB of pixels come to a few
// thousand runs, and a repaint of part of it fills those runs.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace pm48::app {

class PictureRuns {
public:
    // The runs of an opaque image, when they take much less room than its pixels.
    static std::optional<PictureRuns> of(const QImage& image);

    QSize size() const { return size_; }
    // Puts the part of the picture (in its own pixels) into target, the
    // picture's top left at `at` there: the very pixels drawing the image gives.
    void fill(QImage& target, QPoint at, const QRect& part) const;
    // The picture as an image again, for a grab or a print.
    QImage image() const;

private:
    struct Run {
        int end;  // one past its last pixel
        QRgb colour;
    };
    QSize size_;
    std::vector<std::size_t> rowStarts_;  // each row's first run, and one past the last row's
    std::vector<Run> runs_;
};

}  // namespace pm48::app
