// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/label_widget.h"

#include <QCache>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "app/paint/backing_store_image.h"
#include "app/view/design_font.h"
#include "app/paint/glyph_stamps.h"
#include "app/view/line_breaking.h"
#include "app/paint/repaint_pacer.h"

namespace pm48::app {

namespace {

constexpr char kNoCaching[] = "pm48NoKeptPixels";

struct Layout {
    std::vector<TextLine> lines;
    double ascent = 0;      // line top to baseline, pixels
    double lineHeight = 0;  // pixels
};

// The lines of the caption as the design font would break them at this width
// (width < 0: no breaking but at line breaks), spaced as that font spaces them.
Layout layOut(const QString& text, const QFont& font, const QWidget* on, double width, double emPx) {
    QFontMetricsF fm(font, on);
    LineMetrics m = designLineMetrics(font);
    bool song = isSongFamily(font);
    auto advance = [&](QStringView s) { return song ? songAdvance(s, emPx) : fm.horizontalAdvance(s.toString()); };
    Layout out;
    out.lines = breakLines(text, width < 0 ? 1e12 : width, advance);
    out.ascent = m.lineHeight > 0 ? m.ascent * emPx : fm.ascent();
    out.lineHeight = m.lineHeight > 0 ? m.lineHeight * emPx : fm.height();
    return out;
}

struct PieceMetrics {
    double advance = 0;
    QRectF tight;  // the glyphs' bounds, from the pen position on the baseline
};

struct PieceKey {
    QFont font;
    int dpi = 0;
    QString piece;
    bool operator==(const PieceKey&) const = default;
};

size_t qHash(const PieceKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.dpi, k.piece); }

// What the font metrics give for a piece of a caption. The readout's figures
// come back to the same few texts, and shaping them again is much of what a
// new caption costs.
PieceMetrics pieceMetrics(const QFontMetricsF& fm, const QFont& font, const QWidget* on, const QString& piece) {
    static QCache<PieceKey, PieceMetrics> known(1024);
    PieceKey key{font, on->logicalDpiY(), piece};
    if (PieceMetrics* m = known.object(key)) return *m;
    auto* m = new PieceMetrics{fm.horizontalAdvance(piece), fm.tightBoundingRect(piece)};
    PieceMetrics out = *m;
    known.insert(key, m);
    return out;
}

std::vector<LabelWidget*>& allLabels() {
    static std::vector<LabelWidget*> labels;
    return labels;
}

}  // namespace

void LabelWidget::setCaching(QWidget* window, bool on) { window->setProperty(kNoCaching, !on); }

bool LabelWidget::caching(const QWidget* window) { return !window->property(kNoCaching).toBool(); }

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    allLabels().push_back(this);
}

LabelWidget::~LabelWidget() { std::erase(allLabels(), this); }

void LabelWidget::setText(const QString& text) {
    if (text == text_) return;
    QRect before = inkRect();
    text_ = text;
    invalidate();
    repaintInk(before);
}

void LabelWidget::setTextColour(const QColor& colour) {
    if (colour == textColour()) return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);  // changeEvent drops the cached image
}

QColor LabelWidget::textColour() const { return palette().color(QPalette::WindowText); }

double LabelWidget::emPixels() const { return font().pointSizeF() * logicalDpiY() / 72.0; }

QSize LabelWidget::oneLineExtent() const {
    double emPx = emPixels();
    Layout l = layOut(text_, font(), this, -1, emPx);
    QFontMetricsF fm(font(), this);
    double widest = 0;
    for (const TextLine& line : l.lines)
        widest = std::max(widest, isSongFamily(font()) ? songAdvance(QStringView(text_).mid(line.start, line.length), emPx)
                                                        : fm.horizontalAdvance(text_.mid(line.start, line.length)));
    return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(l.lineHeight * static_cast<double>(l.lines.size())))};
}

int LabelWidget::lineCount() const { return static_cast<int>(layOut(text_, font(), this, width(), emPixels()).lines.size()); }

void LabelWidget::layOutCaption() const {
    lines_.clear();
    ink_ = QRect();
    laidOut_ = true;
    if (text_.isEmpty()) return;
    QFontMetricsF fm(font(), this);
    Layout l = layOut(text_, font(), this, width(), emPixels());
    ascent_ = l.ascent;
    QRectF ink;
    double top = 0;
    for (const TextLine& line : l.lines) {
        if (top >= height()) break;  // below the label's edge
        Line out;
        out.piece = text_.mid(line.start, line.length);
        while (out.piece.endsWith(u' ') || out.piece.endsWith(u'\t')) out.piece.chop(1);  // blanks that hang at the end
        // The stand-in font may be wider than the design's: a line that no
        // longer fits is narrowed to the label's width, never broken anew.
        const PieceMetrics metrics = pieceMetrics(fm, font(), this, out.piece);
        double natural = metrics.advance;
        out.scale = natural > width() ? width() / natural : 1.0;
        out.top = top;
        // Where the glyphs put ink: their bounds, the underline when there
        // is one, and a pixel or two of antialiasing around them. Kept that
        // tight, a figure's change does not reach the unit letters beside it.
        QRectF box = metrics.tight.translated(0, top + l.ascent);
        if (font().underline() || font().strikeOut())
            box = box.united(QRectF(0, top + l.ascent - fm.ascent(), natural, fm.height()));
        box.setLeft(box.left() * out.scale);
        box.setRight(box.right() * out.scale);
        ink = ink.united(box);
        lines_.push_back(std::move(out));
        top += l.lineHeight;
    }
    if (ink.isEmpty()) return;
    constexpr double margin = 2;
    ink_ = ink.adjusted(-margin, -margin, margin, margin).toAlignedRect().intersected(rect());
}

void LabelWidget::drawLines(QPainter& painter, bool stamped) const {
    painter.setPen(textColour());
    painter.setFont(font());
    for (const Line& line : lines_) {
        if (stamped && drawStamped(painter, font(), textColour(), line.piece, line.top + ascent_, line.scale)) continue;
        painter.save();
        painter.translate(0, line.top + ascent_);
        if (line.scale != 1.0) painter.scale(line.scale, 1.0);
        painter.drawText(QPointF(0, 0), line.piece);
        painter.restore();
    }
}

QRect LabelWidget::inkRect() const {
    if (!laidOut_) layOutCaption();
    return ink_;
}

void LabelWidget::invalidate() {
    laidOut_ = false;
    dropPixels();
}

void LabelWidget::repaintInk(const QRect& before) {
    if (!isVisible()) return;
    QRect dirty = before.united(inkRect());
    // What lies behind the labels this one overlaps changes with it.
    if (!dirty.isEmpty()) damage(this, QRect(mapTo(window(), dirty.topLeft()), dirty.size()));
    RepaintPacer::instance().request(this, dirty);
}

void LabelWidget::damage(const QWidget* source, const QRect& inWindow) {
    const QWidget* window = source->window();
    for (LabelWidget* l : allLabels()) {
        if (l->kept_.isNull() || l->window() != window) continue;
        QRect ink = l->inkRect();
        if (!QRect(l->mapTo(window, ink.topLeft()), ink.size()).intersects(inWindow)) continue;
        l->dropPixels();
        // Painted whole once more, at the same display frame, it keeps them
        // again; partly painted it could not.
        if (l != source && l->isVisible()) RepaintPacer::instance().request(l, ink);
    }
}

static QRect devicePixels(const QRect& r, qreal dpr) {
    return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
}

void LabelWidget::paintEvent(QPaintEvent* event) {
    if (text_.isEmpty()) return;
    if (!laidOut_) layOutCaption();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    QImage* store = backingStoreImage(this, painter);
    // A grab or a print of the widget is simply drawn.
    if (!store || ink_.isEmpty()) {
        drawLines(painter);
        return;
    }
    bool keep = caching(window());
    QRect at = devicePixels(QRect(mapTo(window(), ink_.topLeft()), ink_.size()), store->devicePixelRatio());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (keep && !kept_.isNull() && at == keptAt_) {
        painter.drawImage(QRectF(ink_), kept_);
        return;
    }
    dropPixels();
    if (!store->rect().contains(at)) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawLines(painter);
        return;
    }
    // The caption is drawn over a copy of what this paint has put behind it,
    // without a clip: Qt antialiases large glyphs a little differently under a
    // clip made of several rectangles, and the figures must look the same
    // however the repaint that shows them came about.
    QImage over = store->copy(at);
    {
        QPainter p(&over);
        p.setRenderHints(painter.renderHints());
        p.translate(-ink_.topLeft());
        drawLines(p, keep);
    }
    painter.drawImage(QRectF(ink_), over);
    // Painted over the whole ink rectangle, behind and in front: these pixels
    // are final until something there changes.
    if (keep && event->region().contains(ink_)) {
        kept_ = std::move(over);
        keptAt_ = at;
    }
}

void LabelWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        invalidate();
        if (isVisible()) damage(this, QRect(mapTo(window(), QPoint(0, 0)), size()));
        update();
        break;
    default:
        break;
    }
}

void LabelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidate();
}

void LabelWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    dropPixels();
}

}  // namespace pm48::app
