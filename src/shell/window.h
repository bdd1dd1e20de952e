// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1's own window: outer size in twips, state and caption. A change of size
// or state raises the Resize event, also when the program makes it.
#include <functional>
#include <string>

namespace pm48 {

enum class WindowState { Normal, Minimized, Maximized };

class Window {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    WindowState state() const { return state_; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& c) { caption_ = c; }

    void setWidth(int w) {
        if (w == width_) return;
        width_ = w;
        resized();
    }
    void setHeight(int h) {
        if (h == height_) return;
        height_ = h;
        resized();
    }
    void setState(WindowState s) {
        if (s == state_) return;
        state_ = s;
        resized();
    }
    // The user drags a border: both sides change, one Resize event.
    void userResize(int w, int h) {
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        resized();
    }
    // The window's size before it is first shown; raises nothing.
    void initSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    std::function<void()> onResize;
    // Told after every change, once the Resize handlers have run (the view).
    std::function<void()> onChanged;

private:
    void resized() {
        if (onResize) onResize();
        if (onChanged) onChanged();
    }
    int width_ = 0, height_ = 0;
    WindowState state_ = WindowState::Normal;
    std::string caption_;
};

}  // namespace pm48
