// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/panel_widget.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/paint/backing_store_image.h"
#include "app/paint/pixel_ops.h"
#include "app/view/design_font.h"
#include "app/view/key_widget.h"

namespace pm48::app {

namespace {

// The panel behind its picture: dark, where the picture leaves a pixel bare.
constexpr std::uint32_t kPanelColour = 0x00201A16;
// After the window's timers, in the scheduler's order of ticks due together.
constexpr int kTellOrder = 1000;
// The shortest time between two tellings of the same reading, in milliseconds.
constexpr std::int64_t kTellEveryMs = 1000;

// How long one frame of the widget's display lasts. The negated test also catches a rate that is
// not a number; that, or one outside 10 to 500 Hz, counts as 60. The result is rounded to whole
// milliseconds: 60 Hz gives 17, 144 Hz gives 7.
int displayFrameMs(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    double hz = s ? s->refreshRate() : 60.0;
    if (!(hz >= 10.0 && hz <= 500.0)) hz = 60.0;
    return std::max(1, static_cast<int>(std::lround(1000.0 / hz)));
}

}  // namespace

// Fills items_ with the frame's labels and pictures; children of other kinds are left out. An
// index into items_ means the same control in stale_ and in live_.items, so the list must not be
// reordered or resized on its own afterwards.
PanelWidget::PanelWidget(Program& program, Frame& frame, PaintCaches& caches, const Twips& twips, QWidget* parent)
    : QWidget(parent), program_(program), caches_(caches), twips_(twips) {
    // Every pixel is the face's: nothing behind it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    // One shot for each time schedule() works out; nothing ticks while no change waits.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PanelWidget::paintDue);
    std::vector<Control*> children = program_.form.childrenOf(&frame);
    // The first listed lies in front.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control* c = *it;
        if (c->kind() == ControlKind::Label) {
            const auto* l = static_cast<const Label*>(c);
            // The font files are read when the face is first laid out, not
            // at start-up: the start-up view has no need of them.
            auto style = [&](bool underline) {
                return styleOf(designFont(l->font, underline), fromDesignColour(l->colour), twips_.rect(l->design),
                               logicalDpiY());
            };
            // Both styles are made now because a label's underline can change later: drawnAt()
            // picks one at each layout. Their faces stay empty until then.
            items_.push_back({l, nullptr, style(false), style(true)});
        }
        if (c->kind() != ControlKind::Image) continue;
        auto* image = static_cast<Image*>(c);
        items_.push_back({nullptr, image, {}, {}});
        // Only the first pressable picture met, counted from the back, gets a key widget.
        if (image->pressable && !key_) {
            key_ = new KeyWidget(*image, this);
            key_->setObjectName(image->name());
            key_->setGeometry(logicalPlaceOf(*image));
        }
    }
    stale_.assign(items_.size(), true);
    // Off the screen no paint follows, so the readings are told from here; on the screen
    // paintDue() tells them along with the paint.
    frames_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody&) {
        const std::int64_t now = clock_.elapsed();
        pacing_.frameArrived(now);
        if (!onScreen()) {
            tellReadings();
            return;
        }
        // The frame's changes are all in: painted in this same turn of the
        // event loop when their time has come, not one or two turns later.
        if (pacing_.due() && *pacing_.due() <= now)
            paintDue();
        else
            schedule();
    });
    // The words at the start count as already told, so only a later change is announced.
    for (const FaceReading& r : readings()) toldTexts_.push_back(r.text);
    // One interval in the past: even at scheduler time 0, 0 - (-1000) reaches 1000 and a first
    // change is told without waiting.
    toldAt_.assign(toldTexts_.size(), -kTellEveryMs);
    tellLater_ = program_.scheduler.add(kTellOrder, [this] {
        // Switched off first, since tellReadings() switches it on again if a reading still has to
        // wait.
        tellLater_.setEnabled(false);
        tellReadings();
    });
}

PanelWidget::~PanelWidget() = default;

// The corner comes from the control's twips in either case. The size is the design's for a
// stretched picture, otherwise the picture's own at this widget's logical DPI.
QRect PanelWidget::logicalPlaceOf(const Image& image) const {
    QSize size = twips_.size(image.design.width, image.design.height);
    if (!image.stretch)
        size = caches_.pictures.ownSize(QString::fromStdString(image.picture), logicalDpiX(), logicalDpiY());
    return QRect(twips_.point(image.left(), image.top()), size);
}

// Works out how one item looks at this ratio, in device pixels, without painting it. For a picture
// the result holds a pointer to the rendering kept in caches_, not a copy.
PanelWidget::Drawn PanelWidget::drawnAt(Item& item, double dpr, const Drawn* previous) {
    Drawn d;
    if (item.label) {
        const Label& l = *item.label;
        CaptionStyle& style = l.underline() ? item.underlined : item.plain;
        // Looked up at the first layout that needs this style, then kept in the item.
        if (!style.face) style.face = caches_.faces.faceFor(style.font);
        d.shown = l.visible() && !(l.hiddenWhileEmpty && l.caption().empty());
        d.caption = layOutCaption(QString::fromStdString(l.caption()), style, dpr, caches_.faces, caches_.atlas,
                                  previous ? &previous->caption : nullptr);
        // A hidden caption is laid out as well and carries the flag, so that changedPixels() in
        // catchUp() can compare it with the caption as it was shown before.
        d.caption.shown = d.shown;
        d.bounds = d.caption.ink();
        return d;
    }
    const Image& image = *item.image;
    d.shown = image.visible();
    d.picture = toDevice(logicalPlaceOf(image), dpr);
    d.rendered = &caches_.pictures.picture(QString::fromStdString(image.picture), d.picture.size());
    d.bounds = d.picture;
    return d;
}

PanelWidget::Face PanelWidget::faceAt(double dpr) {
    Face f;
    f.dpr = dpr;
    f.area = toDevice(rect(), dpr);
    for (Item& item : items_) f.items.push_back(drawnAt(item, dpr));
    return f;
}

// Paints the part of the face inside region. Face and region are in device pixels of the face, and
// offset is added to reach the target's pixels. Each rectangle is finished from back to front
// before the next one starts.
void PanelWidget::paintFace(QImage& target, QPoint offset, const QRegion& region, const Face& face, Drawing drawing) {
    const QRgb ground = fromDesignColour(kPanelColour).rgb();
    std::optional<QPainter> p;
    if (drawing == Drawing::Direct) {
        p.emplace(&target);
        p->setRenderHint(QPainter::Antialiasing);
    }
    // The backmost picture, when it lets nothing through (the panel), is the ground itself.
    QRect opaque;
    // The first item is the backmost. A picture kept as runs or without an alpha channel covers
    // whatever lies under it, so the ground colour is needed only outside it.
    if (!face.items.empty() && face.items.front().shown && face.items.front().rendered &&
        (face.items.front().rendered->runs || face.items.front().rendered->image.format() == QImage::Format_RGB32))
        opaque = face.items.front().picture;
    for (const QRect& part : region) {
        const QRect r = part.intersected(face.area);
        if (r.isEmpty()) continue;
        if (!opaque.contains(r)) {
            for (const QRect& bare : QRegion(r) - QRegion(opaque)) {
                if (p)
                    p->fillRect(bare.translated(offset), QColor(ground));
                else
                    fillPixels(target, bare.translated(offset), ground);
            }
        }
        for (const Drawn& d : face.items) {
            if (!d.shown || !d.bounds.intersects(r)) continue;
            if (d.rendered) {
                const QRect at = r.intersected(d.picture);
                if (at.isEmpty() || (d.rendered->image.isNull() && !d.rendered->runs)) continue;
                if (p) {
                    p->save();
                    p->setClipRect(at.translated(offset));
                    p->drawImage(d.picture.topLeft() + offset,
                                 d.rendered->runs ? d.rendered->runs->image() : d.rendered->image);
                    p->restore();
                } else if (d.rendered->runs) {
                    // The last rectangle counts from the picture's own corner: with the picture at
                    // (100, 50), a part at (110, 60) is passed as (10, 10). blendImage() below is
                    // given its rectangle in the target's pixels instead.
                    d.rendered->runs->fill(target, d.picture.topLeft() + offset, at.translated(-d.picture.topLeft()));
                } else {
                    blendImage(target, d.picture.topLeft() + offset, d.rendered->image, at.translated(offset));
                }
                continue;
            }
            const CaptionLayout& c = d.caption;
            // Glyphs and underlines are both held to the caption's clip, so text that is too long
            // stops at its edge.
            const QRect area = r.intersected(c.clip);
            for (const LaidGlyph& g : c.glyphs) {
                if (!g.glyph || !g.ink().intersects(area)) continue;
                if (p) {
                    p->save();
                    p->setClipRect(area.translated(offset));
                    p->translate(g.origin + offset);
                    p->fillPath(g.glyph->path, QColor::fromRgba(c.colour));
                    p->restore();
                } else {
                    blendMaskSpans(target, g.ink().topLeft() + offset, *g.glyph, tintOf(c.colour),
                                   area.translated(offset));
                }
            }
            for (const QRect& u : c.underlines) {
                const QRect at = u.intersected(area).translated(offset);
                if (at.isEmpty()) continue;
                if (p)
                    p->fillRect(at, QColor::fromRgba(c.colour));
                else
                    fillPixels(target, at, c.colour);
            }
        }
    }
}

// The reference points into tints_, and adding another colour may move the vector's elements. Use
// it at once, as paintFace() does, and don't keep it.
const Tint& PanelWidget::tintOf(QRgb colour) {
    for (const Tint& t : tints_)
        if (t.colour == colour) return t;
    return tints_.emplace_back(colour);
}

// Lays the face out afresh and leaves live_ and stale_ alone, so it can be called between paints
// without disturbing what the widget believes is on the screen.
QImage PanelWidget::render(double dpr, Drawing drawing) {
    Face face = faceAt(dpr);
    QImage out(face.area.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    paintFace(out, -face.area.topLeft(), QRegion(face.area), face, drawing);
    return out;
}

// Hidden captions are in the list too; their layout's shown flag is false.
std::vector<PanelWidget::Caption> PanelWidget::captions(double dpr) {
    std::vector<Caption> out;
    for (Item& item : items_)
        if (item.label) out.push_back({item.label, drawnAt(item, dpr).caption});
    return out;
}

// Finds the control by its address; one that isn't among the items is ignored.
void PanelWidget::controlChanged(const Control& control) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].label != &control && items_[i].image != &control) continue;
        // The key widget follows its picture at once, even off the screen, rather than at the next
        // paint.
        if (items_[i].image && items_[i].image->pressable && key_) {
            key_->setGeometry(logicalPlaceOf(*items_[i].image));
            key_->setHidden(!items_[i].image->visible());
        }
        // Marked before the test below, so that a change made off the screen is still known when
        // the face returns.
        stale_[i] = true;
        // Off the screen nothing is painted: what changed is painted on its return.
        if (!onScreen()) return;
        pacing_.changed(clock_.elapsed());
        schedule();
        return;
    }
}

// Sets the timer for the time the pacing gives; a time already past becomes 0. A running timer
// that fires no later is kept: with 5 ms left, a request for 12 ms changes nothing, while one for
// 3 ms restarts it.
void PanelWidget::schedule() {
    const std::optional<std::int64_t> due = pacing_.due();
    if (!due) return;
    const int in = static_cast<int>(std::max<std::int64_t>(0, *due - clock_.elapsed()));
    if (timer_.isActive() && timer_.remainingTime() <= in) return;
    timer_.start(in);
}

// The window handle is null until the native window has been created, which counts as off the
// screen.
bool PanelWidget::onScreen() const {
    const QWindow* w = window()->windowHandle();
    return isVisible() && w && w->isExposed();
}

QRegion PanelWidget::catchUp() {
    QRegion dirty;
    const double dpr = devicePixelRatioF();
    // Another ratio or size makes every kept position useless, so the whole face is laid out and
    // returned as changed. The first call comes this way too, since live_.dpr starts at 0.
    if (live_.dpr != dpr || live_.area != toDevice(rect(), dpr)) {
        live_ = faceAt(dpr);
        std::fill(stale_.begin(), stale_.end(), false);
        return QRegion(live_.area);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!stale_[i]) continue;
        stale_[i] = false;
        Drawn& before = live_.items[i];
        Drawn now = drawnAt(items_[i], dpr, &before);
        if (items_[i].label) {
            // The old layout is still needed for this comparison, so live_ takes the new one only
            // at the end of the loop.
            dirty += changedPixels(before.caption, now.caption);
        } else if (before.shown != now.shown || before.picture != now.picture) {
            if (before.shown) dirty += before.picture;
            if (now.shown) dirty += now.picture;
        }
        before = std::move(now);
    }
    return dirty;
}

// Rounds outwards so that no changed device pixel is missed: at ratio 1.5, device pixels 1 to 3
// span 0.67 to 2.67 and become logical pixels 0 to 2.
QRegion PanelWidget::toLogical(const QRegion& device) const {
    const double dpr = live_.dpr > 0 ? live_.dpr : 1.0;
    QRegion out;
    for (const QRect& r : device) out += QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
    return out;
}

// Tells the readings before asking whether the face is on the screen, so they go out even when
// nothing can be painted. The frame length is read anew each time, as the window may have moved to
// another display.
void PanelWidget::paintDue() {
    timer_.stop();
    pacing_.painted(clock_.elapsed());
    tellReadings();
    if (!onScreen()) return;
    pacing_.setFrameMs(displayFrameMs(this));
    // Must come before the repaint: paintEvent() shows a partial region from live_ as it stands.
    const QRegion dirty = catchUp();
    // Painted now: the pacing has decided when, and a posted update would
    // cost another turn of the event loop.
    if (!dirty.isEmpty()) repaint(toLogical(dirty));
}

void PanelWidget::paintWaiting() {
    if (pacing_.due()) paintDue();
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    // A paint of the whole face (the first, an expose after the window was
    // away) shows everything as it is now. A paint of a part shows it as it
    // was last laid out: what changed since is painted when its time comes,
    // so the paints stay at one a display frame however the changes arrive.
    const bool whole = QRegion(rect()).subtracted(event->region()).isEmpty() || live_.dpr != devicePixelRatioF();
    if (whole) {
        // The returned region isn't needed, as the event already covers the whole face.
        catchUp();
    } else if (std::find(stale_.begin(), stale_.end(), true) != stale_.end()) {
        pacing_.changed(clock_.elapsed());
        schedule();
    }
    // Read after catchUp(), which may have just changed it.
    const double dpr = live_.dpr;
    QRegion device;
    for (const QRect& r : event->region())
        device += QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
    QPainter painter(this);
    QImage* store = backingStoreImage(this, painter);
    // Where the widget's corner falls in the painter's device, in device pixels.
    const QPointF at = painter.deviceTransform().map(QPointF(0, 0));
    const QPoint origin(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    // Painting straight into the store needs the same ratio, a corner on a whole pixel and a
    // transform that does no more than move and scale. Otherwise the face's pixels would not match
    // the store's one to one, and the image below is used.
    if (store && takesFacePixels(*store) && store->devicePixelRatio() == dpr && QPointF(origin) == at &&
        painter.deviceTransform().type() <= QTransform::TxScale) {
        paintFace(*store, origin, device, live_, Drawing::Cached);
        return;
    }
    // A grab, a print: the region painted into an image, which is then drawn.
    const QRect box = device.boundingRect();
    QImage part(box.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    paintFace(part, -box.topLeft(), device, live_, Drawing::Cached);
    // Set only after painting, which works in device pixels; with it, the image is drawn at its
    // logical size.
    part.setDevicePixelRatio(dpr);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(box.topLeft()) / dpr, part);
}

// In logical pixels, whether or not the control is visible. Controls of other kinds give an empty
// rectangle.
QRect PanelWidget::placeOf(const Control& control) const {
    if (control.kind() == ControlKind::Label) return twips_.rect(control.design);
    if (control.kind() == ControlKind::Image) return logicalPlaceOf(static_cast<const Image&>(control));
    return {};
}

// The smallest rectangle around all the controls that show the reading, moved to screen
// coordinates.
QRect PanelWidget::screenRectOf(const FaceReading& reading) const {
    QRect box;
    for (const Control* c : reading.shownBy) box |= placeOf(*c);
    return QRect(mapToGlobal(box.topLeft()), box.size());
}

void PanelWidget::setReadingTold(std::function<void(int)> told, std::function<bool()> listening) {
    told_ = std::move(told);
    listening_ = std::move(listening);
}

// Compares each reading with the words last told, not last seen: one that changes and changes back
// within its second is never announced. While nobody listens nothing is recorded, so a difference
// that lasts is told by the first call after listening begins.
void PanelWidget::tellReadings() {
    if (!told_ || (listening_ && !listening_())) return;
    const std::int64_t now = program_.scheduler.now();
    std::int64_t next = -1;
    const std::vector<FaceReading> rs = readings();
    for (std::size_t i = 0; i < rs.size() && i < toldTexts_.size(); ++i) {
        if (rs[i].text == toldTexts_[i]) continue;
        if (now - toldAt_[i] >= kTellEveryMs) {
            // Recorded before the callback, so a call back into this method would find the reading
            // already told.
            toldTexts_[i] = rs[i].text;
            toldAt_[i] = now;
            told_(static_cast<int>(i));
        } else {
            // Told at 5000 and changed at 5300, a reading waits until 6000, so the slot is set to
            // 700 ms. With several waiting, the earliest decides.
            const std::int64_t at = toldAt_[i] + kTellEveryMs;
            if (next < 0 || at < next) next = at;
        }
    }
    if (next >= 0) {
        tellLater_.setInterval(static_cast<int>(next - now));
        tellLater_.setEnabled(true);
    }
}

}  // namespace pm48::app
