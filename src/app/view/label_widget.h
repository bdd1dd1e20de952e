// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label of the window: transparent over whatever lies behind it, its caption
// broken into lines inside its width as the design's labels break them (at a
// word boundary, or inside a word too long for one line), lines spaced by the
// design font and clipped at the label's edges.
//
// The meter sends its frames up to 36 times a second for hours, and drawing
// the readout's large figures (Qt fills glyphs over 64 pixels as outlines) is
// the heaviest thing the window does. So a label keeps its caption laid out,
// and after it has drawn its caption over its whole ink rectangle it keeps
// those finished pixels: until its caption, font, colour, size or what lies
// behind it changes, a repaint is a copy of them, pixel for pixel what drawing
// would give. A new caption repaints only the pixels that the old or the new
// caption covers, so labels that overlap are not repainted with it.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace pm48::app {

class LabelWidget : public QWidget {
    Q_OBJECT
public:
    explicit LabelWidget(QWidget* parent = nullptr);
    ~LabelWidget() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setTextColour(const QColor& colour);
    QColor textColour() const;
    // The size of the caption on one line (labels that size themselves to it).
    QSize oneLineExtent() const;
    // How many lines the caption takes inside the label's width.
    int lineCount() const;

    // What the source widget shows in this rectangle of the window changed:
    // kept pixels of labels there may no longer show what lies behind their
    // captions.
    static void damage(const QWidget* source, const QRect& inWindow);
    // Off for a window: its labels draw their captions at every paint and
    // keep no pixels, its pictures are drawn whole at every paint (the check
    // that the quicker ways show exactly that).
    static void setCaching(QWidget* window, bool on);
    static bool caching(const QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Line {
        QString piece;
        double top = 0;    // of its line box
        double scale = 1;  // narrowed to the label's width
    };
    double emPixels() const;
    void layOutCaption() const;
    // Stamped: large glyphs from stamps where those give the same pixels.
    void drawLines(QPainter& painter, bool stamped = false) const;
    // The rectangle the caption's pixels may cover, in widget coordinates.
    QRect inkRect() const;
    void invalidate();
    void dropPixels() { kept_ = QImage(); }
    void repaintInk(const QRect& before);

    QString text_;
    mutable std::vector<Line> lines_;
    mutable double ascent_ = 0;
    mutable QRect ink_;
    mutable bool laidOut_ = false;
    QImage kept_;       // the finished pixels over the ink rectangle
    QRect keptAt_;      // where they lie in the window's backing store, device pixels
};

}  // namespace pm48::app
