// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window pm48 shows: Form1 as the user sees it, kept up to date as the
// controls change, with the window's size held where Form1's Resize event
// puts it. Two views are seen: the start-up view's labels, each a widget of
// its own, and the meter view's panel Frame5, one widget for the whole face
// (panel_widget.h). The other controls (the terminal, the settings boxes and
// their buttons) lie outside the window in both views; the core keeps their
// state, and no widget stands for them.
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "app/paint/paint_caches.h"
#include "app/view/twips.h"
#include "program/program.h"

namespace pm48::app {

class PanelWidget;

class View : public QWidget, public ChangeSink {
    Q_OBJECT
public:
    explicit View(Program& program, QWidget* parent = nullptr);
    ~View() override;

    void changed(Control& control) override;

    // The widget that shows a control, nullptr for none: a caption or picture
    // of the panel (the panel paints them), a control out of sight, a timer.
    // The key is a widget of its own.
    QWidget* widgetFor(const Control& control) const;
    QWidget* widgetFor(const std::string& name) const;
    // Where a control shows in the window, in its coordinates: its widget's
    // place, or where the panel paints it; empty for a control not shown.
    QRect placeOf(const std::string& name) const;
    PanelWidget* panel() const { return panel_; }
    const Twips& twips() const { return twips_; }
    // The client size that Form1's outer size asks for.
    QSize clientSize() const;
    // Whether a child widget can be seen: inside the window and not covered
    // by the panel.
    bool inSight(const QWidget* w) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void applyWindow();
    void applyPanel();
    void centreOnScreen();
    void keepOnScreen(QSize client);

    Program& program_;
    Twips twips_;
    PaintCaches caches_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    const Frame* panelFrame_ = nullptr;
    PanelWidget* panel_ = nullptr;
    bool applying_ = false;
    bool iconAsked_ = false;
};

}  // namespace pm48::app
