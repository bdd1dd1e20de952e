// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controls as plain state objects. Each holds what the program
// reads and writes (a label's caption, visibility and underline; a timer's
// interval and state; ...) plus its design place, font and colour for the
// view. A write that changes something tells the change sink, so the view
// redraws only what changed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scheduler.h"

namespace pm48 {

class Control;
// The controls of one window, in the order they were built.
using ControlRoster = std::vector<Control*>;

class ChangeSink {
public:
    virtual ~ChangeSink() = default;
    virtual void changed(Control& control) = 0;
};

enum class ControlKind { Label, TextBox, ComboBox, CheckBox, Button, Frame, Image, Timer };

struct Place {
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
};

struct DesignFont {
    std::string family;  // empty: the window's default font
    double points = 9;
    bool bold = false;
};

class Control {
public:
    // Enrols in the window's roster, so a control cannot exist unseen by the
    // window's design, its dump and its view.
    Control(ControlRoster& roster, const char* name, ControlKind kind) : name_(name), kind_(kind) {
        roster.push_back(this);
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const char* name() const { return name_; }
    ControlKind kind() const { return kind_; }

    // Design properties, set once when the window is built.
    Control* container = nullptr;  // nullptr: the window itself
    Place design;
    DesignFont font;
    std::uint32_t colour = 0;  // &H00BBGGRR&
    int stackIndex = 0;        // 0 lies in front within its container
    bool takesFocus = false;   // the keyboard can reach it

    void setSink(ChangeSink* sink) { sink_ = sink; }

protected:
    void changed() {
        if (sink_) sink_->changed(*this);
    }

private:
    const char* name_;
    ControlKind kind_;
    ChangeSink* sink_ = nullptr;
};

class Label : public Control {
public:
    Label(ControlRoster& roster, const char* name) : Control(roster, name, ControlKind::Label) {}
    const std::string& caption() const { return caption_; }
    bool visible() const { return visible_; }
    bool underline() const { return underline_; }
    void setCaption(const std::string& c) {
        if (c != caption_) {
            caption_ = c;
            changed();
        }
    }
    void setVisible(bool v) {
        if (v != visible_) {
            visible_ = v;
            changed();
        }
    }
    void setUnderline(bool u) {
        if (u != underline_) {
            underline_ = u;
            changed();
        }
    }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(const std::string& t) {
        if (t != toolTip_) {
            toolTip_ = t;
            changed();
        }
    }
    bool autoSize = false;
    // Drawn only while its caption has something to say.
    bool hiddenWhileEmpty = false;

private:
    std::string caption_;
    std::string toolTip_;
    bool visible_ = true;
    bool underline_ = false;
};

class TextBox : public Control {
public:
    TextBox(ControlRoster& roster, const char* name) : Control(roster, name, ControlKind::TextBox) {}
    const std::string& text() const { return text_; }
    void setText(const std::string& t) {
        if (t != text_) {
            text_ = t;
            changed();
        }
    }
    bool multiLine = false;
    bool readOnly = false;

private:
    std::string text_;
};

class ComboBox : public Control {
public:
    ComboBox(ControlRoster& roster, const char* name) : Control(roster, name, ControlKind::ComboBox) {}
    const std::string& text() const { return text_; }
    const std::vector<std::string>& list() const { return list_; }
    int listCount() const { return static_cast<int>(list_.size()); }
    void setText(const std::string& t) {
        if (t != text_) {
            text_ = t;
            changed();
        }
    }
    void addItem(const std::string& item) {
        list_.push_back(item);
        changed();
    }
    void setList(std::vector<std::string> items) {
        if (items != list_) {
            list_ = std::move(items);
            changed();
        }
    }

private:
    std::string text_;
    std::vector<std::string> list_;
};

class CheckBox : public Control {
public:
    CheckBox(ControlRoster& roster, const char* name) : Control(roster, name, ControlKind::CheckBox) {}
    std::string caption;
    int value() const { return value_; }
    // As a user's click does, a new value raises the box's Click event.
    void setValue(int v) {
        if (v == value_) return;
        value_ = v;
        changed();
        if (onClick) onClick();
    }
    std::function<void()> onClick;

private:
    int value_ = 0;
};

class Button : public Control {
public:
    Button(ControlRoster& roster, const char* name) : Control(roster, name, ControlKind::Button) {}
    std::string caption;
    bool enabled = true;
    // The program runs a button's Click event as a plain procedure.
    void click() {
        if (onClick) onClick();
    }
    std::function<void()> onClick;
};

// What a frame and an image share: the program shows, hides and moves them.
class MovableControl : public Control {
public:
    bool visible() const { return visible_; }
    int left() const { return left_; }
    int top() const { return top_; }
    void setVisible(bool v) {
        if (v != visible_) {
            visible_ = v;
            changed();
        }
    }
    void setLeft(int x) {
        if (x != left_) {
            left_ = x;
            changed();
        }
    }
    void setTop(int y) {
        if (y != top_) {
            top_ = y;
            changed();
        }
    }
    // Where the design put it, before the window is first shown; tells no one.
    void initPlace() {
        left_ = design.left;
        top_ = design.top;
    }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

protected:
    using Control::Control;

private:
    bool visible_ = true;
    int left_ = 0, top_ = 0;
};

class Frame : public MovableControl {
public:
    Frame(ControlRoster& roster, const char* name) : MovableControl(roster, name, ControlKind::Frame) {}
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c) {
        if (c != caption_) {
            caption_ = c;
            changed();
        }
    }

private:
    std::string caption_;
};

class Image : public MovableControl {
public:
    Image(ControlRoster& roster, const char* name) : MovableControl(roster, name, ControlKind::Image) {}
    std::string picture;  // the resource drawn in it
    bool stretch = true;
    // A key the user works: it answers the mouse and the keyboard.
    bool pressable = false;
    std::function<void()> onMouseDown, onMouseUp, onClick, onDblClick;
};

// A window timer on the shared scheduler; number orders ticks due together.
class Timer : public Control {
public:
    Timer(ControlRoster& roster, const char* name, int number)
        : Control(roster, name, ControlKind::Timer), number_(number) {}
    void attach(Scheduler& s) {
        slot_ = s.add(number_, [this] {
            if (onTimer) onTimer();
        });
    }
    int number() const { return number_; }
    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setInterval(int ms) {
        interval_ = ms < 0 ? 0 : ms;
        slot_.setInterval(interval_);
    }
    void setEnabled(bool e) {
        enabled_ = e;
        slot_.setEnabled(e);
    }
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    std::function<void()> onTimer;

private:
    int number_;
    int interval_ = 0;
    bool enabled_ = false;
    TimerSlot slot_;
};

}  // namespace pm48
