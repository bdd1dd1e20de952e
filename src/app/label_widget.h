#pragma once
// A label of the window: transparent over whatever lies behind it, its caption
// broken into lines inside its width as the design's labels break them (at a
// word boundary, or inside a word too long for one line), lines spaced by the
// design font and clipped at the label's edges.
#include <QLabel>
#include <QSize>

namespace pm48::app {

class LabelWidget : public QLabel {
    Q_OBJECT
public:
    explicit LabelWidget(QWidget* parent = nullptr);

    void setTextColour(const QColor& colour);
    QColor textColour() const;
    // The size of the caption on one line (labels that size themselves to it).
    QSize oneLineExtent() const;
    // How many lines the caption takes inside the label's width.
    int lineCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double emPixels() const;
};

}  // namespace pm48::app
