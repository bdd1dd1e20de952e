// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/picture_runs.h"

#include <algorithm>
#include <cwchar>

namespace pm48::app {

namespace {

// wmemset is the C library's fill of 32-bit words, as wide as the machine
// allows; a plain loop is filled a pixel at a time.
static_assert(sizeof(wchar_t) == sizeof(QRgb));

void fillPixels(QRgb* at, int count, QRgb colour) {
    std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(colour), static_cast<std::size_t>(count));
}

}  // namespace

std::optional<PictureRuns> PictureRuns::of(const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1.0) return {};
    PictureRuns out;
    out.size_ = image.size();
    const std::size_t worthIt = static_cast<std::size_t>(image.sizeInBytes()) / 16 / sizeof(Run);
    for (int y = 0; y < image.height(); ++y) {
        out.rowStarts_.push_back(out.runs_.size());
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            int end = x + 1;
            while (end < image.width() && line[end] == line[x]) ++end;
            out.runs_.push_back({end, line[x]});
            if (out.runs_.size() > worthIt) return {};
            x = end;
        }
    }
    out.rowStarts_.push_back(out.runs_.size());
    return out;
}

void PictureRuns::fill(QImage& target, QPoint at, const QRect& part) const {
    const QRect area = part.intersected(QRect(QPoint(0, 0), size_)).intersected(target.rect().translated(-at));
    if (area.isEmpty()) return;
    // The bits asked for once: QImage::scanLine() checks at every call whether the image is shared.
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + (y + at.y()) * stride) + at.x();
        const auto first = runs_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[static_cast<std::size_t>(y)]);
        const auto last = runs_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[static_cast<std::size_t>(y) + 1]);
        // The first run that reaches into the part.
        auto run = std::upper_bound(first, last, area.left(), [](int x, const Run& r) { return x < r.end; });
        for (int x = area.left(); x <= area.right() && run != last; ++run) {
            const int end = std::min(run->end, area.right() + 1);
            fillPixels(line + x, end - x, run->colour);
            x = end;
        }
    }
}

QImage PictureRuns::image() const {
    QImage out(size_, QImage::Format_RGB32);
    fill(out, QPoint(0, 0), QRect(QPoint(0, 0), size_));
    return out;
}

}  // namespace pm48::app
