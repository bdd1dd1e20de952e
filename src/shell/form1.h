// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1: the one window, every control on it with its design properties, and
// the form-level values that the handlers share. The handlers themselves live
// with their subsystems; Program wires them to these controls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "shell/byte_slots.h"
#include "shell/controls.h"
#include "shell/window.h"

namespace pm48 {

// What the window frame adds to the client area (twips): 8 px each side and a
// 31 px title bar with 8 px below, at 15 twips to the pixel.
constexpr int kFrameExtraWidth = 240;
constexpr int kFrameExtraHeight = 585;
constexpr int kDesignClientWidth = 2445;
constexpr int kDesignClientHeight = 3690;
constexpr int kMeterViewWidth = 12090;
constexpr int kMeterViewHeight = 6195;

extern const char* const kWindowCaption;

struct FormState {
    // The outer size that the Resize event holds the window to: the start-up
    // view's as it opened, then the meter view's once the first frame arrives.
    std::int16_t aaa = 0;  // width, twips
    std::int16_t bbb = 0;  // height, twips
    // Timer5's ticks while the key is held; at 2 the press is long and its
    // command goes out.
    std::int16_t ccc = 0;
    bool meterViewShown = false;
    std::int16_t portNumber = 0;
    std::int32_t idleTicks = 0;
    ByteSlots frameHex;
    ByteSlots ringHex;
    std::string pointGlyph;
    std::int32_t hexSendFlag = 0;
    std::int32_t autoSendFlag = 0;
    std::int32_t sentCount = 0;
    std::int16_t keyRestTop = 0;
    std::int16_t keyRestLeft = 0;
    std::int16_t pressTicks = 0;
};

class Form1 {
    // Every control below enrols here as it is built (declared first, so it
    // exists before them).
    ControlRoster roster_;

public:
    explicit Form1(Scheduler& scheduler);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    Window window;
    FormState state;

    // Their design (container, place, caption, ...) is in form1_design.cpp.
    Frame Frame2{roster_, "Frame2"};
    Button Command6{roster_, "Command6"};
    Frame Frame1{roster_, "Frame1"};
    Button Command3{roster_, "Command3"};
    Button Command2{roster_, "Command2"};
    TextBox Text3{roster_, "Text3"};
    Button Command1{roster_, "Command1"};
    TextBox Text2{roster_, "Text2"};
    Frame Frame5{roster_, "Frame5"};
    Frame Frame4{roster_, "Frame4"};
    Frame Frame3{roster_, "Frame3"};
    Label Label39{roster_, "Label39"};
    Label Label38{roster_, "Label38"};
    Label Label37{roster_, "Label37"};
    Label lblPortAccess{roster_, "lblPortAccess"};
    Button Command5{roster_, "Command5"};
    Button Command4{roster_, "Command4"};
    ComboBox cboParity{roster_, "cboParity"};
    ComboBox cboStopBits{roster_, "cboStopBits"};
    ComboBox cboDataBits{roster_, "cboDataBits"};
    ComboBox cboBaudRate{roster_, "cboBaudRate"};
    ComboBox cboComPort{roster_, "cboComPort"};
    Button cmdOpencom{roster_, "cmdOpencom"};
    Label Label5{roster_, "Label5"};
    Label Label4{roster_, "Label4"};
    Label Label3{roster_, "Label3"};
    Label Label2{roster_, "Label2"};
    Label Label1{roster_, "Label1"};
    TextBox txtInterval{roster_, "txtInterval"};
    Button cmdClearCount{roster_, "cmdClearCount"};
    Button cmdClearReceivetext{roster_, "cmdClearReceivetext"};
    Button cmdClearSendtext{roster_, "cmdClearSendtext"};
    CheckBox chkAutoSend{roster_, "chkAutoSend"};
    CheckBox chkHexSend{roster_, "chkHexSend"};
    CheckBox chkHexReceive{roster_, "chkHexReceive"};
    Label Label6{roster_, "Label6"};
    Button cmdXor{roster_, "cmdXor"};
    Button cmdSend{roster_, "cmdSend"};
    TextBox txtSend{roster_, "txtSend"};
    TextBox Text1{roster_, "Text1"};
    TextBox txtReceive{roster_, "txtReceive"};
    Label Label36{roster_, "Label36"};
    Label Label35{roster_, "Label35"};
    Label Label34{roster_, "Label34"};
    Label Label33{roster_, "Label33"};
    Label Label32{roster_, "Label32"};
    Label Label31{roster_, "Label31"};
    Label Label30{roster_, "Label30"};
    Label Label29{roster_, "Label29"};
    Image Image4{roster_, "Image4"};
    Image Image3{roster_, "Image3"};
    Image Image2{roster_, "Image2"};
    Label Label28{roster_, "Label28"};
    Label Label27{roster_, "Label27"};
    Label Label26{roster_, "Label26"};
    Label Label25{roster_, "Label25"};
    Label Label24{roster_, "Label24"};
    Label Label23{roster_, "Label23"};
    Label Label22{roster_, "Label22"};
    Label Label21{roster_, "Label21"};
    Label Label20{roster_, "Label20"};
    Label Label19{roster_, "Label19"};
    Label Label18{roster_, "Label18"};
    Label Label17{roster_, "Label17"};
    Label Label16{roster_, "Label16"};
    Label Label15{roster_, "Label15"};
    Label Label14{roster_, "Label14"};
    Label Label13{roster_, "Label13"};
    Label Label12{roster_, "Label12"};
    Label Label11{roster_, "Label11"};
    Label Label10{roster_, "Label10"};
    Label Label9{roster_, "Label9"};
    Label Label8{roster_, "Label8"};
    Label Label7{roster_, "Label7"};
    Image Image1{roster_, "Image1"};
    // Timers; the number orders ticks due at the same instant.
    Timer Timer1{roster_, "Timer1", 1}, Timer2{roster_, "Timer2", 2}, Timer3{roster_, "Timer3", 3},
        Timer4{roster_, "Timer4", 4}, Timer5{roster_, "Timer5", 5}, Timer6{roster_, "Timer6", 6},
        Timer7{roster_, "Timer7", 7}, Timer8{roster_, "Timer8", 8}, Timer9{roster_, "Timer9", 9},
        Timer10{roster_, "Timer10", 10}, Timer11{roster_, "Timer11", 11}, Timer12{roster_, "Timer12", 12},
        Timer13{roster_, "Timer13", 13}, Timer14{roster_, "Timer14", 14}, Timer15{roster_, "Timer15", 15},
        Timer16{roster_, "Timer16", 16}, Timer17{roster_, "Timer17", 17}, Timer18{roster_, "Timer18", 18},
        Timer19{roster_, "Timer19", 19}, Timer20{roster_, "Timer20", 20}, Timer21{roster_, "Timer21", 21},
        Timer22{roster_, "Timer22", 22}, Timer23{roster_, "Timer23", 23};

    // Every control, timers included, in the order of the design table.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(const std::string& name) const;
    // A container's children, front first.
    std::vector<Control*> childrenOf(const Control* container) const;
    // Every change of a control goes to this sink (the view).
    void setSink(ChangeSink* sink);

    Timer* timer(int number) { return timers_[static_cast<std::size_t>(number)]; }

private:
    std::vector<Control*> controls_;
    std::array<Timer*, 24> timers_{};
};

}  // namespace pm48
