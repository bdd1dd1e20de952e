// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/view.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

#include "app/view/accessibility.h"
#include "app/view/control_widgets.h"
#include "app/view/design_font.h"
#include "app/view/key_widget.h"
#include "app/view/panel_widget.h"

// Outside any namespace, as Qt's resource macro wants.
static void initPictures() { Q_INIT_RESOURCE(pictures); }

namespace pm48::app {

namespace {

// Renders the same SVG once for each size, so the small icons are drawn from the vector and not
// scaled down from a large one. The painter is ended before the pixmap is handed to the icon,
// since a pixmap should not be copied while it is still being painted on.
QIcon programIcon() {
    QIcon icon;
    QSvgRenderer svg(pictureResource(QStringLiteral("icon")));
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        svg.render(&p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Qt's states are flags that can be set together, so the order of the tests decides: a window both
// minimized and maximized counts as Minimized. Full screen counts as Maximized.
WindowState coreState(Qt::WindowStates s) {
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

}  // namespace

// The order matters. twips_ comes first because build(), applyWindow() and centreOnScreen() all
// convert with it, and the sink and onChanged are attached only once the widgets exist, so no
// notice reaches a half-built view. The program is held by reference and has to outlive the view.
View::View(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      program_(program) {
    initPictures();
    installAccessibility();
    twips_ = Twips(logicalDpiX(), logicalDpiY());
    Form1& form = program_.form;
    setFont(defaultDesignFont());
    setWindowTitle(QString::fromStdString(form.window.caption()));
    build();
    applyWindow();
    centreOnScreen();
    form.setSink(this);
    form.window.onChanged = [this] { applyWindow(); };
    if (panel_ && panel_->key()) panel_->key()->setFocus();
}

// Both hooks point at this view. They are cleared so that a later change in the program does not
// call into a destroyed widget.
View::~View() {
    program_.form.setSink(nullptr);
    program_.form.window.onChanged = nullptr;
}

// Gives widgets to the top-level labels and to the first Frame with an empty caption, which
// becomes the panel; the test of panel_ keeps a second such frame from replacing it.
void View::build() {
    std::vector<Control*> children = program_.form.childrenOf(nullptr);
    std::vector<QWidget*> order;  // front first
    for (Control* c : children) {
        QWidget* w = nullptr;
        if (c->kind() == ControlKind::Label) {
            w = createLabelWidget(static_cast<const Label&>(*c), this, twips_);
        } else if (c->kind() == ControlKind::Frame && static_cast<Frame*>(c)->caption().empty() && !panel_) {
            auto* frame = static_cast<Frame*>(c);
            panelFrame_ = frame;
            panel_ = new PanelWidget(program_, *frame, caches_, twips_, this);
            panel_->setObjectName(frame->name());
            panel_->setFocusPolicy(Qt::NoFocus);
            panel_->resize(twips_.size(frame->design.width, frame->design.height));
            w = panel_;
            announceReadings(panel_);
            applyPanel();
            // Pressable images inside the frame are entered under the panel's key, so widgetFor()
            // finds a real widget for them although they are not top-level controls.
            for (Control* inner : program_.form.childrenOf(frame))
                if (inner->kind() == ControlKind::Image && static_cast<Image*>(inner)->pressable && panel_->key())
                    widgets_[inner] = panel_->key();
        }
        // Any other control lies outside the window in both views: the core
        // holds its state, and nothing here shows it.
        if (!w) continue;
        widgets_[c] = w;
        // raise() puts a widget above all its siblings, so the list is raised from its end: for A,
        // B, C the calls go C, B, A and A ends on top.
        order.push_back(w);
    }
    // The first listed lies in front.
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->raise();
}

QWidget* View::widgetFor(const Control& control) const {
    auto it = widgets_.find(&control);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget* View::widgetFor(const std::string& name) const {
    Control* c = program_.form.find(name);
    return c ? widgetFor(*c) : nullptr;
}

// A control with its own widget is measured through that widget. One that the panel paints has
// only a place in the panel's coordinates, which is shifted into the window's here.
QRect View::placeOf(const std::string& name) const {
    const Control* c = program_.form.find(name);
    if (!c) return {};
    if (const QWidget* w = widgetFor(*c)) return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    if (panel_ && panelFrame_ && c->container == panelFrame_) {
        const QRect inPanel = panel_->placeOf(*c);
        return QRect(panel_->mapTo(this, inPanel.topLeft()), inPanel.size());
    }
    return {};
}

bool View::inSight(const QWidget* w) const {
    if (!w->isVisible()) return false;
    QRect at(w->mapTo(this, QPoint(0, 0)), w->size());
    if (!at.intersects(rect())) return false;
    // Or it lies wholly behind something that paints its whole area (the
    // meter panel covers the prompts once the meter view is up).
    const QWidget* own = w;
    while (own->parentWidget() && own->parentWidget() != this) own = own->parentWidget();
    // children() runs from back to front, so only the entries after own can cover it. One sibling
    // has to contain the whole area: two that each hide half of it do not count.
    const QObjectList& order = children();
    for (qsizetype i = order.indexOf(own) + 1; i < order.size(); ++i) {
        auto* above = qobject_cast<const QWidget*>(order[i]);
        if (above && above->isVisible() && !above->isWindow() &&
            (above->autoFillBackground() || above->testAttribute(Qt::WA_OpaquePaintEvent)) &&
            above->geometry().contains(at))
            return false;
    }
    return true;
}

void View::applyPanel() {
    if (!panel_ || !panelFrame_) return;
    // Read before setHidden(), so that the focus moves only when the panel goes from hidden to
    // shown; moving a panel already shown leaves the focus alone.
    const bool wasHidden = panel_->isHidden();
    panel_->move(twips_.point(panelFrame_->left(), panelFrame_->top()));
    panel_->setHidden(!panelFrame_->visible());
    // The meter panel appears with the key in it: give the key the focus.
    if (wasHidden && !panel_->isHidden() && panel_->key()) panel_->key()->setFocus();
}

void View::changed(Control& control) {
    if (&control == panelFrame_) {
        applyPanel();
        return;
    }
    if (panelFrame_ && control.container == panelFrame_) {
        panel_->controlChanged(control);
        return;
    }
    auto found = widgets_.find(&control);
    // widgets_ also holds the panel and its key, so the check of the kind is what makes the cast
    // to LabelWidget valid.
    if (found == widgets_.end() || control.kind() != ControlKind::Label) return;
    applyLabel(static_cast<const Label&>(control), static_cast<LabelWidget*>(found->second));
}

// The core keeps the outer size in twips. The frame's share is taken off before the conversion to
// pixels, and resizeEvent() adds the same amounts back on the way in.
QSize View::clientSize() const {
    const Window& w = program_.form.window;
    return twips_.size(w.width() - kFrameExtraWidth, w.height() - kFrameExtraHeight);
}

// Carries the core's size and state to the real window. The calls below can send resize and state
// events back into this class, and applying_ makes those handlers ignore them. The former value is
// restored, not false, so that a nested call does not lift the guard of the outer one.
void View::applyWindow() {
    bool was = applying_;
    applying_ = true;
    QSize want = clientSize();
    // Has to be worked out before the resize, after which width() and height() already give the
    // new size.
    bool grows = want.width() > width() || want.height() > height();
    if (minimumSize() != want || maximumSize() != want) setFixedSize(want);
    if (size() != want) resize(want);
    if (grows && isVisible()) keepOnScreen(want);
    Qt::WindowStates st = windowState();
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    switch (program_.form.window.state()) {
    case WindowState::Normal:
        // Only the sizing flags are cleared; others, such as Qt::WindowActive, stay as they are.
        if (st & (sized | Qt::WindowMinimized)) setWindowState(st & ~(sized | Qt::WindowMinimized));
        break;
    case WindowState::Minimized:
        if (!(st & Qt::WindowMinimized)) setWindowState((st & ~sized) | Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        break;  // the Resize event never leaves it there
    }
    applying_ = was;
}

void View::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (iconAsked_) return;
    // The icon in its seven sizes is a twentieth of start-up: drawn once the
    // window is on the screen, not before.
    iconAsked_ = true;
    // A zero timer runs from the event loop, after this paint has returned. With this as its
    // context, it is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
}

void View::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || applying_) return;
    program_.form.window.setState(coreState(windowState()));
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size equal to clientSize() is the one already asked for, and stopping there keeps the view
    // and the core from answering each other without end.
    if (applying_ || event->size() == clientSize() || windowState() & Qt::WindowMinimized) return;
    // The user or the window manager changed the size: Form1's Resize event
    // decides, and the window follows it.
    program_.form.window.userResize(twips_.fromX(event->size().width()) + kFrameExtraWidth,
                                    twips_.fromY(event->size().height()) + kFrameExtraHeight);
    // Puts the window at whatever size the core settled on, even if that is the old one.
    applyWindow();
}

void View::keepOnScreen(QSize client) {
    // The window grows to the right and down from where it stands; where that
    // would take it past the screen's edge, it moves back in.
    QScreen* s = screen();
    if (!s) return;
    QRect area = s->availableGeometry();
    QSize margins = frameGeometry().size() - geometry().size();
    QSize outer = client + margins;
    QPoint at = frameGeometry().topLeft();
    // right() is the last pixel inside, hence the + 1. On an area 1920 wide from 0, a window 800
    // wide at x 1300 moves to 1120. One 2000 wide would get -80, and the outer max brings it to 0,
    // so the left edge stays in view.
    int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != at) move(x, y);
}

void View::centreOnScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const Window& w = program_.form.window;
    // Taken from the core's outer size, because Qt does not know the frame's margins before the
    // window is shown.
    QSize outer = twips_.size(w.width(), w.height());
    QRect area = s->availableGeometry();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

}  // namespace pm48::app
