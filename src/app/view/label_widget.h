// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label of the start-up view: transparent over the window, its caption
// broken into lines inside its width as the design's labels break them (at a
// word boundary, or inside a word too long for one line), lines spaced by the
// design font and clipped at the label's edges. (The meter view's captions
// are the panel's, panel_widget.h.)
#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace pm48::app {

class LabelWidget : public QWidget {
    Q_OBJECT
public:
    explicit LabelWidget(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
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
    QString text_;
};

}  // namespace pm48::app
