// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter view's face, Frame5, as one opaque widget. It paints the panel
// picture as its ground, the key's and the link pictures, and every caption
// of the readout from the glyph atlas (face_layout.h), back to front in the
// design's stacking order, straight into the window's backing store. A
// caption that changes repaints the cells whose glyph changed; a picture that
// shows, hides or moves, its old and new place; what waits is painted at
// most once a display frame (repaint_pacing.h). While the window is off the
// screen nothing is laid out: the captions catch up when it is painted again.
// The key is a child widget of its own, for the mouse, the keyboard and a
// screen reader.
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/paint/paint_caches.h"
#include "app/paint/pixel_ops.h"
#include "app/paint/repaint_pacing.h"
#include "app/view/face_layout.h"
#include "app/view/face_readings.h"
#include "app/view/twips.h"
#include "platform/subscription.h"
#include "program/program.h"

namespace pm48::app {

class KeyWidget;

class PanelWidget : public QWidget {
    Q_OBJECT
public:
    PanelWidget(Program& program, Frame& frame, PaintCaches& caches, const Twips& twips, QWidget* parent = nullptr);
    ~PanelWidget() override;

    // One of the panel's labels or pictures changed.
    void controlChanged(const Control& control);
    KeyWidget* key() const { return key_; }
    // Paints what waits now rather than at the next display frame.
    void paintWaiting();

    enum class Drawing {
        Cached,  // the glyph masks of the atlas and the kept pictures, laid in pixel by pixel
        Direct,  // every glyph's outline filled and every picture drawn by QPainter where it lies
    };
    // The whole face as it stands, in device pixels at this ratio.
    QImage render(double dpr, Drawing drawing);
    struct Caption {
        const Label* label;
        CaptionLayout layout;
    };
    // Every caption of the face as laid out at this ratio, back to front.
    std::vector<Caption> captions(double dpr);

    // Where one of the panel's labels or pictures lies, in the panel.
    QRect placeOf(const Control& control) const;

    // What a screen reader reads, and where each reading lies on the screen.
    std::vector<FaceReading> readings() const { return FaceReadings::of(program_.form); }
    QRect screenRectOf(const FaceReading& reading) const;
    // Told with the index of a reading whose words changed: at most once a
    // second a reading, while listening() says someone listens (always, when
    // it is not given).
    void setReadingTold(std::function<void(int)> told, std::function<bool()> listening = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        const Label* label = nullptr;  // a caption, or
        const Image* image = nullptr;  // a picture
        CaptionStyle plain, underlined;
    };
    struct Drawn {
        bool shown = false;
        CaptionLayout caption;
        QRect picture;  // device pixels
        const RenderedPicture* rendered = nullptr;
        QRect bounds;  // every pixel it paints
    };
    struct Face {
        double dpr = 0;
        QRect area;                // device pixels
        std::vector<Drawn> items;  // as items_
    };
    // previous: how it was drawn last at this ratio.
    Drawn drawnAt(Item& item, double dpr, const Drawn* previous = nullptr);
    Face faceAt(double dpr);
    void paintFace(QImage& target, QPoint offset, const QRegion& region, const Face& face, Drawing drawing);
    QRect logicalPlaceOf(const Image& image) const;
    // The caption colour's coverage products, worked out the first time it is painted.
    const Tint& tintOf(QRgb colour);
    // Lays out what changed since the last time; the device pixels that differ.
    QRegion catchUp();
    QRegion toLogical(const QRegion& device) const;
    void schedule();
    void paintDue();
    bool onScreen() const;
    void tellReadings();

    Program& program_;
    PaintCaches& caches_;
    const Twips& twips_;
    std::vector<Item> items_;  // back to front
    std::vector<bool> stale_;
    Face live_;
    KeyWidget* key_ = nullptr;
    RepaintPacing pacing_;
    QElapsedTimer clock_;
    QTimer timer_;
    Subscription frames_;
    std::function<void(int)> told_;
    std::function<bool()> listening_;
    std::vector<QString> toldTexts_;
    std::vector<std::int64_t> toldAt_;
    std::vector<Tint> tints_;  // one a caption colour: the face has a few
    TimerSlot tellLater_;
};

}  // namespace pm48::app
