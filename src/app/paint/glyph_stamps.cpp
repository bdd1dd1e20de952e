// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/glyph_stamps.h"

#include <QCache>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace pm48::app {

namespace {

// Qt draws glyphs up to this many pixels from its own glyph cache.
constexpr double kLargestCachedGlyph = 64;
// The stamps kept, in KiB, about 12 KiB a stamp. They stay premultiplied ARGB,
// the format of the window's backing store, so laying one over it is a plain
// blend: an indexed stamp, a quarter of the room, was converted line by line
// at every copy, eight times the instructions of the blend. Twice or four
// times the room saves only a few more fills, for up to 2 MiB more memory.
constexpr int kStampKiB = 1024;

// Qt fills a glyph as an outline once the area it covers on the screen
// reaches that of a 64-pixel square; a narrowed line covers less.
bool drawnFromQtsCache(double pixels, double scale) {
    return pixels * pixels * scale <= kLargestCachedGlyph * kLargestCachedGlyph;
}

struct Key {
    QFont font;
    int dpi = 0;
    QRgb colour = 0;
    int hints = 0;
    double baseline = 0;
    double scale = 1;    // the line's narrowing
    quint32 glyph = 0;
    double fraction = 0;  // of the pen's device position past a whole pixel
    size_t outline = 0;   // the face's outlines as the font engine gives them now

    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.dpi, k.colour, k.hints, k.baseline, k.scale, k.glyph, k.fraction, k.outline);
}

struct Stamp {
    QImage image;  // null for a glyph without ink
    QPoint at;     // its top left: x from the pen's whole pixel, y in the label
    bool usable = true;
};

QCache<Key, Stamp>& stamps() {
    static QCache<Key, Stamp> cache(kStampKiB);
    return cache;
}

// The outline Qt fills for a glyph now. It is not always the same: the font
// engine shares its FreeType face between sizes, and a glyph drawn from Qt's
// glyph cache at another size leaves its fraction of a pixel in the face's
// transform, which then moves every outline loaded from that face by the
// same small step until the next such glyph. A stamp is good for the
// outlines it was filled under.
size_t outlineOf(const QRawFont& raw, quint32 glyph) {
    const QPainterPath path = raw.pathForGlyph(glyph);
    size_t h = qHashMulti(0, path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        h = qHashMulti(h, e.x, e.y, static_cast<int>(e.type));
    }
    return h;
}

// The glyph whose outline tells where the face's outlines stand now: the
// step moves all of them alike, so the full stop's tells it for every glyph
// of the face; 0 for a face without one, which is asked glyph by glyph.
quint32 probeGlyph(const QRawFont& raw) {
    const QList<quint32> stop = raw.glyphIndexesForString(QStringLiteral("."));
    return stop.size() == 1 ? stop.front() : 0;
}

// The smallest rectangle holding every pixel with some ink.
QRect inked(const QImage& image) {
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0, last = width - 1;
        while (first < width && line[first] == 0) ++first;
        if (first == width) continue;
        while (line[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The glyph filled alone at its pen position, over transparency. The stamp's
// painter is the label's moved by whole pixels, as the caller's is, so the
// outline meets the pixel grid exactly as it does there.
Stamp makeStamp(const QPainter& on, const QFont& font, const QColor& colour, const QRawFont& raw, quint32 glyph,
                QChar character, double penX, double baseline, double scale) {
    Stamp s;
    const double whole = std::floor(scale * penX);
    const double fraction = scale * penX - whole;
    const QRectF box = raw.boundingRect(glyph);
    constexpr int margin = 3;
    const int left = static_cast<int>(std::floor(fraction + scale * box.left())) - margin;
    const int right = static_cast<int>(std::ceil(fraction + scale * box.right())) + margin;
    const int unclipped = static_cast<int>(std::floor(baseline + box.top())) - margin;
    // Ink above the label's top is never shown.
    const int top = std::max(0, unclipped);
    const int bottom = static_cast<int>(std::ceil(baseline + box.bottom())) + margin;
    if (box.isEmpty() || right <= left || bottom <= top) {
        s.usable = box.isEmpty();  // a blank draws nothing
        return s;
    }
    const auto* target = static_cast<const QImage*>(on.device());
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(target->dotsPerMeterX());
    image.setDotsPerMeterY(target->dotsPerMeterY());
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(on.renderHints());
        p.setPen(colour);
        p.setFont(font);
        p.translate(-(whole + left), -top);
        p.translate(0, baseline);
        if (scale != 1.0) p.scale(scale, 1.0);
        p.drawText(QPointF(penX, 0), QString(character));
    }
    const QRect ink = inked(image);
    if (ink.isNull()) return s;
    // Ink up to the stamp's edge: the glyph may reach past it.
    if (ink.left() == 0 || ink.right() == image.width() - 1 || ink.bottom() == image.height() - 1 ||
        (ink.top() == 0 && top == unclipped)) {
        s.usable = false;
        return s;
    }
    s.image = image.copy(ink);
    s.at = QPoint(left + ink.left(), top + ink.top());
    return s;
}

// Left to right, or neutral, and a whole character of its own.
bool plainCharacter(QChar c) {
    if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark()) return false;
    switch (c.direction()) {
    case QChar::DirL: case QChar::DirEN: case QChar::DirES: case QChar::DirET: case QChar::DirCS: case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}

// A line over or through the glyphs is drawn with them: no stamp holds it.
bool undecorated(const QFont& font) { return !font.underline() && !font.strikeOut() && !font.overline(); }

}  // namespace

bool drawStamped(QPainter& painter, const QFont& font, const QColor& colour, const QString& text, double baseline,
                 double scale) {
    if (text.isEmpty() || !undecorated(font) || colour.alpha() != 255 || !(scale > 0 && scale <= 1)) return false;
    const QTransform& m = painter.transform();
    auto* target = dynamic_cast<QImage*>(painter.device());
    if (!target || target->devicePixelRatio() != 1.0 || m.type() > QTransform::TxTranslate ||
        m.dx() != std::floor(m.dx()) || m.dy() != std::floor(m.dy()) || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    // Glyphs that Qt draws from its own cache are cheap already: known
    // before shaping the text, as the labels of small captions ask too.
    const double asked = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * target->logicalDpiY() / 72.0;
    if (drawnFromQtsCache(asked, scale)) return false;
    for (QChar c : text)
        if (!plainCharacter(c)) return false;

    QTextLayout layout(text, font, target);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1) return false;
    const QGlyphRun& run = runs.front();
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (drawnFromQtsCache(raw.pixelSize(), scale) || glyphs.size() != text.size() || positions.size() != text.size())
        return false;

    Key key{font, target->logicalDpiY(), colour.rgba(), static_cast<int>(painter.renderHints()), baseline, scale};
    const quint32 probe = probeGlyph(raw);
    auto faceState = [&](quint32 glyph) { return outlineOf(raw, probe ? probe : glyph); };
    const size_t face = probe ? faceState(probe) : 0;
    struct Placed {
        QImage image;  // shared with the stamp, which a later one may push out
        QRect at;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character, one glyph, the one the character has by itself.
        const QList<quint32> alone = raw.glyphIndexesForString(QString(text[i]));
        if (alone.size() != 1 || alone.front() != glyphs[i]) return false;
        const double penX = positions[i].x();
        if (penX * 64 != std::floor(penX * 64)) return false;  // where the shaper put it, in 1/64 pixel
        const double device = scale * penX;
        const double whole = std::floor(device);
        key.glyph = glyphs[i];
        key.fraction = device - whole;
        key.outline = probe ? face : faceState(glyphs[i]);
        const Stamp* s = stamps().object(key);
        if (!s) {
            auto* made = new Stamp(makeStamp(painter, font, colour, raw, glyphs[i], text[i], penX, baseline, scale));
            // Filled under other outlines than the ones asked for: of no use.
            if (faceState(glyphs[i]) != key.outline) made->usable = false;
            const int kib = static_cast<int>(made->image.sizeInBytes() / 1024) + 1;
            if (!stamps().insert(key, made, kib)) return false;  // larger than the whole store
            s = stamps().object(key);
        }
        if (!s->usable) return false;
        if (s->image.isNull()) continue;
        const QRect at(QPoint(static_cast<int>(whole) + s->at.x(), s->at.y()), s->image.size());
        for (const Placed& p : placed)
            if (p.at.intersects(at)) return false;
        placed.push_back({s->image, at});
    }
    for (const Placed& p : placed) painter.drawImage(p.at.topLeft(), p.image);
    return true;
}

}  // namespace pm48::app
