// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image of the window: one of our SVG pictures, either stretched to the
// control or drawn at its own size from the top-left corner. The picture is
// rendered once per size and kept, so repainting a part of it (behind a label
// whose caption changed) only copies pixels.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace pm48::app {

// ":/pictures/NAME.svg" for a picture name of the design ("panel", "key", ...).
QString pictureResource(const QString& name);
// The picture's own size in pixels of this widget's screen.
QSize pictureOwnSize(const QString& name, const QWidget* on);

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    PictureWidget(const QString& picture, bool stretch, QWidget* parent = nullptr);

    const QString& picture() const { return picture_; }
    bool stretched() const { return stretch_; }
    // The picture covers the whole widget: nothing behind it needs painting.
    void setOpaque(bool opaque);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& rendered();
    QString picture_;
    bool stretch_;
    QPixmap cache_;
};

}  // namespace pm48::app
