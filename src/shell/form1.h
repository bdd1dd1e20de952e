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
    std::int16_t aaa = 0;
    std::int16_t bbb = 0;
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
public:
    explicit Form1(Scheduler& scheduler);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    Window window;
    FormState state;

    // On the window, in stacking order.
    Frame Frame2{"Frame2"};
    Button Command6{"Command6"};
    Frame Frame1{"Frame1"};
    Button Command3{"Command3"};
    Button Command2{"Command2"};
    TextBox Text3{"Text3"};
    Button Command1{"Command1"};
    TextBox Text2{"Text2"};
    Frame Frame5{"Frame5"};
    Frame Frame4{"Frame4"};
    Frame Frame3{"Frame3"};
    Label Label39{"Label39"};
    Label Label38{"Label38"};
    Label Label37{"Label37"};
    // Under the prompts: a port the user may not open, and the fix.
    Label lblPortAccess{"lblPortAccess"};
    // Frame1: serial settings.
    Button Command5{"Command5"};
    Button Command4{"Command4"};
    ComboBox cboParity{"cboParity"};
    ComboBox cboStopBits{"cboStopBits"};
    ComboBox cboDataBits{"cboDataBits"};
    ComboBox cboBaudRate{"cboBaudRate"};
    ComboBox cboComPort{"cboComPort"};
    Button cmdOpencom{"cmdOpencom"};
    Label Label5{"Label5"};
    Label Label4{"Label4"};
    Label Label3{"Label3"};
    Label Label2{"Label2"};
    Label Label1{"Label1"};
    // Frame2: terminal settings.
    TextBox txtInterval{"txtInterval"};
    Button cmdClearCount{"cmdClearCount"};
    Button cmdClearReceivetext{"cmdClearReceivetext"};
    Button cmdClearSendtext{"cmdClearSendtext"};
    CheckBox chkAutoSend{"chkAutoSend"};
    CheckBox chkHexSend{"chkHexSend"};
    CheckBox chkHexReceive{"chkHexReceive"};
    Label Label6{"Label6"};
    // Frame4: send area; Frame3: receive area.
    Button cmdXor{"cmdXor"};
    Button cmdSend{"cmdSend"};
    TextBox txtSend{"txtSend"};
    TextBox Text1{"Text1"};
    TextBox txtReceive{"txtReceive"};
    // Frame5: the meter view.
    Label Label36{"Label36"};
    Label Label35{"Label35"};
    Label Label34{"Label34"};
    Label Label33{"Label33"};
    Label Label32{"Label32"};
    Label Label31{"Label31"};
    Label Label30{"Label30"};
    Label Label29{"Label29"};
    Image Image4{"Image4"};
    Image Image3{"Image3"};
    Image Image2{"Image2"};
    Label Label28{"Label28"};
    Label Label27{"Label27"};
    Label Label26{"Label26"};
    Label Label25{"Label25"};
    Label Label24{"Label24"};
    Label Label23{"Label23"};
    Label Label22{"Label22"};
    Label Label21{"Label21"};
    Label Label20{"Label20"};
    Label Label19{"Label19"};
    Label Label18{"Label18"};
    Label Label17{"Label17"};
    Label Label16{"Label16"};
    Label Label15{"Label15"};
    Label Label14{"Label14"};
    Label Label13{"Label13"};
    Label Label12{"Label12"};
    Label Label11{"Label11"};
    Label Label10{"Label10"};
    Label Label9{"Label9"};
    Label Label8{"Label8"};
    Label Label7{"Label7"};
    Image Image1{"Image1"};
    // Timers, in the order ticks due together run.
    Timer Timer1{"Timer1", 1}, Timer2{"Timer2", 2}, Timer3{"Timer3", 3}, Timer4{"Timer4", 4},
        Timer5{"Timer5", 5}, Timer6{"Timer6", 6}, Timer7{"Timer7", 7}, Timer8{"Timer8", 8},
        Timer9{"Timer9", 9}, Timer10{"Timer10", 10}, Timer11{"Timer11", 11}, Timer12{"Timer12", 12},
        Timer13{"Timer13", 13}, Timer14{"Timer14", 14}, Timer15{"Timer15", 15}, Timer16{"Timer16", 16},
        Timer17{"Timer17", 17}, Timer18{"Timer18", 18}, Timer19{"Timer19", 19}, Timer20{"Timer20", 20},
        Timer21{"Timer21", 21}, Timer22{"Timer22", 22}, Timer23{"Timer23", 23};

    // Every control, timers included, in declaration order.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(const std::string& name) const;
    // A container's children, front first.
    std::vector<Control*> childrenOf(const Control* container) const;
    // Every change of a control goes to this sink (the view).
    void setSink(ChangeSink* sink);

    // Timer1 to Timer23 by number.
    Timer* timer(int number) { return timers_[static_cast<std::size_t>(number)]; }

private:
    void applyDesign();
    std::vector<Control*> controls_;
    std::array<Timer*, 24> timers_{};
};

}  // namespace pm48
