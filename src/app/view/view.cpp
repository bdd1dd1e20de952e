// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/view.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSvgRenderer>
#include <algorithm>

#include "app/view/accessibility.h"
#include "app/view/control_widgets.h"
#include "app/view/design_font.h"
#include "app/view/label_widget.h"
#include "app/view/picture_widget.h"

// Outside any namespace, as Qt's resource macro wants.
static void initPictures() { Q_INIT_RESOURCE(pictures); }

namespace pm48::app {

namespace {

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

WindowState coreState(Qt::WindowStates s) {
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
    return WindowState::Normal;
}

}  // namespace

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
    setWindowIcon(programIcon());
    build(nullptr, this);
    applyWindow();
    centreOnScreen();
    form.setSink(this);
    form.window.onChanged = [this] { applyWindow(); };
    if (QWidget* key = widgetFor(form.Image2)) key->setFocus();
}

View::~View() {
    program_.form.setSink(nullptr);
    program_.form.window.onChanged = nullptr;
}

void View::build(const Control* container, QWidget* parent) {
    std::vector<Control*> children = program_.form.childrenOf(container);
    for (Control* c : children) {
        QWidget* w = createControlWidget(*c, parent, twips_);
        if (!w) continue;
        widgets_[c] = w;
        w->installEventFilter(this);
        if (c->kind() == ControlKind::Frame) build(c, w);
    }
    // The first listed lies in front.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QWidget* w = widgetFor(**it)) w->raise();
}

QWidget* View::widgetFor(const Control& control) const {
    auto it = widgets_.find(&control);
    if (it == widgets_.end()) return nullptr;
    catchUp(control);
    return it->second;
}

bool View::outOfSight(const QWidget* w) const {
    QRect at(w->mapTo(this, QPoint(0, 0)), w->size());
    if (!at.intersects(rect())) return true;
    // Or it lies wholly behind a frame that paints its whole area (the meter
    // panel covers the receive box once the meter view is up).
    const QWidget* own = w;
    while (own->parentWidget() != this) own = own->parentWidget();
    const QObjectList& order = children();
    for (qsizetype i = order.indexOf(own) + 1; i < order.size(); ++i) {
        auto* above = qobject_cast<const QWidget*>(order[i]);
        if (above && above->isVisible() && above->autoFillBackground() && above->geometry().contains(at)) return true;
    }
    return false;
}

void View::catchUp(const Control& control) const {
    if (behind_.erase(&control) == 0) return;
    applyControl(control, widgets_.at(&control), twips_);
}

void View::catchUpInSight() {
    for (auto it = behind_.begin(); it != behind_.end();) {
        QWidget* w = widgets_.at(*it);
        if (outOfSight(w)) {
            ++it;
            continue;
        }
        const Control* c = *it;
        it = behind_.erase(it);
        applyControl(*c, w, twips_);
    }
}

QWidget* View::widgetFor(const std::string& name) const {
    Control* c = program_.form.find(name);
    return c ? widgetFor(*c) : nullptr;
}

void View::changed(Control& control) {
    auto found = widgets_.find(&control);
    if (found == widgets_.end()) return;
    QWidget* w = found->second;
    bool movable = control.kind() == ControlKind::Frame || control.kind() == ControlKind::Image;
    if (!movable && outOfSight(w)) {
        behind_.insert(&control);
        return;
    }
    behind_.erase(&control);
    bool wasHidden = w->isHidden();
    applyControl(control, w, twips_);
    // A frame or image that moved may bring controls into sight.
    if (movable && !behind_.empty()) catchUpInSight();
    // The meter panel appears with the key in it: give the key the focus.
    if (&control == &program_.form.Frame5 && wasHidden && !w->isHidden())
        if (QWidget* key = widgetFor(program_.form.Image2)) key->setFocus();
}

QSize View::clientSize() const {
    const Window& w = program_.form.window;
    return twips_.size(w.width() - kFrameExtraWidth, w.height() - kFrameExtraHeight);
}

void View::applyWindow() {
    bool was = applying_;
    applying_ = true;
    QSize want = clientSize();
    bool grows = want.width() > width() || want.height() > height();
    if (minimumSize() != want || maximumSize() != want) setFixedSize(want);
    if (size() != want) resize(want);
    if (grows && isVisible()) keepOnScreen(want);
    if (!behind_.empty()) catchUpInSight();
    Qt::WindowStates st = windowState();
    const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    switch (program_.form.window.state()) {
    case WindowState::Normal:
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

bool View::eventFilter(QObject* watched, QEvent* event) {
    // A control that appears, vanishes, moves or changes size changes what
    // lies behind the labels it overlaps.
    auto* w = static_cast<QWidget*>(watched);
    auto inWindow = [this, w](QPoint at, QSize size) { return QRect(w->parentWidget()->mapTo(this, at), size); };
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        LabelWidget::damage(w, inWindow(w->pos(), w->size()));
        break;
    case QEvent::Move:
        LabelWidget::damage(w, inWindow(static_cast<QMoveEvent*>(event)->oldPos(), w->size()));
        LabelWidget::damage(w, inWindow(w->pos(), w->size()));
        break;
    case QEvent::Resize:
        LabelWidget::damage(w, inWindow(w->pos(), static_cast<QResizeEvent*>(event)->oldSize()));
        LabelWidget::damage(w, inWindow(w->pos(), w->size()));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void View::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || applying_) return;
    program_.form.window.setState(coreState(windowState()));
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (applying_ || event->size() == clientSize() || windowState() & Qt::WindowMinimized) return;
    // The user or the window manager changed the size: Form1's Resize event
    // decides, and the window follows it.
    program_.form.window.userResize(twips_.fromX(event->size().width()) + kFrameExtraWidth,
                                    twips_.fromY(event->size().height()) + kFrameExtraHeight);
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
    int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != at) move(x, y);
}

void View::centreOnScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const Window& w = program_.form.window;
    QSize outer = twips_.size(w.width(), w.height());
    QRect area = s->availableGeometry();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

}  // namespace pm48::app
