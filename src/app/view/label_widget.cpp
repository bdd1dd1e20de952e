// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/label_widget.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <vector>

#include "app/view/design_font.h"
#include "app/view/line_breaking.h"

namespace pm48::app {

namespace {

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

}  // namespace

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

void LabelWidget::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void LabelWidget::setTextColour(const QColor& colour) {
    if (colour == textColour()) return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor LabelWidget::textColour() const { return palette().color(QPalette::WindowText); }

double LabelWidget::emPixels() const { return font().pointSizeF() * logicalDpiY() / 72.0; }

QSize LabelWidget::oneLineExtent() const {
    double emPx = emPixels();
    Layout l = layOut(text_, font(), this, -1, emPx);
    QFontMetricsF fm(font(), this);
    double widest = 0;
    for (const TextLine& line : l.lines)
        widest =
            std::max(widest, isSongFamily(font()) ? songAdvance(QStringView(text_).mid(line.start, line.length), emPx)
                                                  : fm.horizontalAdvance(text_.mid(line.start, line.length)));
    return {static_cast<int>(std::ceil(widest)),
            static_cast<int>(std::ceil(l.lineHeight * static_cast<double>(l.lines.size())))};
}

int LabelWidget::lineCount() const {
    return static_cast<int>(layOut(text_, font(), this, width(), emPixels()).lines.size());
}

void LabelWidget::paintEvent(QPaintEvent* event) {
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setPen(textColour());
    painter.setFont(font());
    QFontMetricsF fm(font(), this);
    Layout l = layOut(text_, font(), this, width(), emPixels());
    double top = 0;
    for (const TextLine& line : l.lines) {
        if (top >= height()) break;  // below the label's edge
        QString piece = text_.mid(line.start, line.length);
        while (piece.endsWith(u' ') || piece.endsWith(u'\t')) piece.chop(1);  // blanks that hang at the end
        // The stand-in font may be wider than the design's: a line that no
        // longer fits is narrowed to the label's width, never broken anew.
        const double natural = fm.horizontalAdvance(piece);
        painter.save();
        painter.translate(0, top + l.ascent);
        if (natural > width()) painter.scale(width() / natural, 1.0);
        painter.drawText(QPointF(0, 0), piece);
        painter.restore();
        top += l.lineHeight;
    }
}

}  // namespace pm48::app
