// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image of the window: one of our SVG pictures, either stretched to the
// control or drawn at its own size from the top-left corner. The picture is
// rendered once per size and kept, so repainting a part of it (behind a label
// whose caption changed) only copies pixels; an opaque picture made of long
// runs of one colour, the meter panel, is kept as those runs.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

#include "app/paint/picture_runs.h"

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
    // Renders the picture when its size changed: into runs_ where they pay,
    // else into cache_.
    void render();
    QString picture_;
    bool stretch_;
    QPixmap cache_;
    std::optional<PictureRuns> runs_;
};

}  // namespace pm48::app
