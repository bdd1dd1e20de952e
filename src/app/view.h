#pragma once
// The window pm48 shows: Form1 drawn as real widgets at their places, kept up
// to date one widget at a time as the controls change, with the window's
// size held where Form1's Resize event puts it.
#include <QWidget>
#include <unordered_map>

#include "app/twips.h"
#include "program/program.h"

namespace pm48::app {

class View : public QWidget, public ChangeSink {
    Q_OBJECT
public:
    explicit View(Program& program, QWidget* parent = nullptr);
    ~View() override;

    void changed(Control& control) override;

    // The widget that shows a control, nullptr for none (timers).
    QWidget* widgetFor(const Control& control) const;
    QWidget* widgetFor(const std::string& name) const;
    const Twips& twips() const { return twips_; }
    // The client size that Form1's outer size asks for.
    QSize clientSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const Control* container, QWidget* parent);
    void applyWindow();
    void centreOnScreen();
    void keepOnScreen(QSize client);

    Program& program_;
    Twips twips_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    bool applying_ = false;
};

}  // namespace pm48::app
