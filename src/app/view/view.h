// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window pm48 shows: Form1 drawn as real widgets at their places, kept up
// to date one widget at a time as the controls change, with the window's
// size held where Form1's Resize event puts it.
#include <QWidget>
#include <unordered_map>
#include <unordered_set>

#include "app/view/twips.h"
#include "program/program.h"

namespace pm48::app {

class View : public QWidget, public ChangeSink {
    Q_OBJECT
public:
    explicit View(Program& program, QWidget* parent = nullptr);
    ~View() override;

    void changed(Control& control) override;

    // The widget that shows a control, nullptr for none (timers); brought up
    // to date first if it was left behind out of sight.
    QWidget* widgetFor(const Control& control) const;
    QWidget* widgetFor(const std::string& name) const;
    const Twips& twips() const { return twips_; }
    // The client size that Form1's outer size asks for.
    QSize clientSize() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const Control* container, QWidget* parent);
    void applyWindow();
    void centreOnScreen();
    void keepOnScreen(QSize client);
    // Controls outside the window's visible area (the terminal, the settings
    // boxes, the check texts) keep their state in Form1, but their widgets are
    // only brought up to date once they could be seen, or are asked for.
    bool outOfSight(const QWidget* w) const;
    void catchUp(const Control& control) const;
    void catchUpInSight();

    Program& program_;
    Twips twips_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    mutable std::unordered_set<const Control*> behind_;
    bool applying_ = false;
};

}  // namespace pm48::app
