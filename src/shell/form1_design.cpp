// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/form1_design.h"

namespace pm48 {

namespace {

using K = ControlKind;

// Holds the window's starting layout as two constant tables, one row per control and one per
// timer, and hands each out as a span. Nothing here creates a control: Form1's constructor passes
// both spans to applyDesign, which pairs the rows with controls that already exist. The colour and
// font constants come first because the rows copy them. A control added to Form1 therefore also
// needs a row here with its name and kind, or construction ends in std::logic_error.
constexpr std::uint32_t kBlack = 0x00000000;
// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation. A
// view that read 0x000000FF as RRGGBB would paint the red prompts blue, so the bytes must be
// swapped for such an interface.
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kBlue = 0x00FF0000;
// Blue and green at full strength, 0xFF0000 + 0x00FF00; read as RRGGBB the same number would be
// yellow.
constexpr std::uint32_t kCyan = 0x00FFFF00;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The empty family selects the window's font, but the member defaults still apply, so these rows
// carry 9 points and no bold.
const DesignFont kDefault{};
const DesignFont kSansSerif12{"MS Sans Serif", 12, false};
// Sizes are fractional because they stand for whole pixels. A point is 20 twips and a pixel 15, so
// 9.75 points is 195 twips or 13 pixels, and 26.25 points is 525 twips or 35. Rounding to whole
// points would change the drawn size.
const DesignFont kSansSerif975{"MS Sans Serif", 9.75, false};
const DesignFont kSong36{"宋体", 36, false};
// Weight belongs to the font and no DesignFlag sets it, so a bold row needs a constant of its own.
const DesignFont kSong36Bold{"宋体", 36, true};
const DesignFont kSong26Bold{"宋体", 26.25, true};
const DesignFont kSong72Bold{"宋体", 72, true};
const DesignFont kYaHei48Bold{"微软雅黑", 48, true};

// Row order matters among rows with the same container, because the earlier one lies in front.
// Image1 fills the back of Frame5 and must stay its last row, or it would cover the readings;
// Image4 and Image3 share one place, so Image4 hides Image3 while both are visible. Places add up
// through the container: Label8 at 1800 in Frame5 at 3600 starts 5400 twips from the window's left
// edge, or 360 pixels. The start-up client area is 2445 twips wide, so only the three prompts and
// lblPortAccess fall inside it.
const ControlDesign kControls[] = {
    // name               kind         container  left   top    width  height  text font           colour  flags
    // On the window.
    {"Frame2", K::Frame, nullptr, {15840, 6360, 3255, 3495}, "辅助设置", kDefault, kBlack, 0},
    {"Command6", K::Button, nullptr, {16920, 5760, 1335, 495}, "6自动选择端口", kDefault, kBlack, 0},
    {"Frame1", K::Frame, nullptr, {15840, 120, 3255, 6255}, "串口设置", kDefault, kBlack, 0},
    {"Command3", K::Button, nullptr, {20520, 2520, 1695, 735}, "3 闪和下划线恢复", kDefault, kBlack, 0},
    {"Command2", K::Button, nullptr, {20520, 3240, 1215, 615}, "Command2", kDefault, kBlack, 0},
    {"Text3", K::TextBox, nullptr, {20400, 480, 375, 375}, "", kDefault, kBlack, 0},
    {"Command1", K::Button, nullptr, {20520, 3960, 855, 495}, "Command1", kDefault, kBlack, 0},
    {"Text2", K::TextBox, nullptr, {20880, 480, 495, 375}, "", kDefault, kBlack, 0},
    {"Frame5", K::Frame, nullptr, {3600, 0, 12015, 6855}, "", kDefault, kBlack, 0},
    {"Frame4", K::Frame, nullptr, {20160, 4680, 3975, 4095}, "发送区：已发送0字节", kDefault, kBlack, 0},
    {"Frame3", K::Frame, nullptr, {3600, 240, 3855, 3855}, "接收区：已接收0字节", kDefault, kBlack, 0},
    {"Label39", K::Label, nullptr, {360, 1920, 2055, 735}, "Please connect the serial port!", kDefault, kRed, 0},
    {"Label38", K::Label, nullptr, {600, 1320, 1215, 255}, "请连接好串口", kDefault, kRed, 0},
    {"Label37", K::Label, nullptr, {360, 600, 1815, 375}, "正在检测端口：", kDefault, kBlue, 0},
    // Under the prompts: a port the user may not open, and the fix.
    {"lblPortAccess", K::Label, nullptr, {120, 2760, 2205, 855}, "", kDefault, kRed, kHidden | kHiddenWhileEmpty},
    // Serial settings.
    {"Command5", K::Button, "Frame1", {1440, 4800, 1215, 495}, "5关闭串口", kDefault, kBlack, 0},
    {"Command4", K::Button, "Frame1", {240, 4800, 975, 495}, "4打开串口", kDefault, kBlack, 0},
    {"cboParity", K::ComboBox, "Frame1", {960, 3360, 1575, 315}, "", kDefault, kBlack, 0},
    {"cboStopBits", K::ComboBox, "Frame1", {960, 2610, 1575, 315}, "1", kDefault, kBlack, 0},
    {"cboDataBits", K::ComboBox, "Frame1", {960, 1860, 1575, 315}, "8", kDefault, kBlack, 0},
    {"cboBaudRate", K::ComboBox, "Frame1", {960, 1110, 1575, 315}, "19200", kDefault, kBlack, 0},
    {"cboComPort", K::ComboBox, "Frame1", {960, 360, 1575, 315}, "COM5", kDefault, kBlack, 0},
    {"cmdOpencom", K::Button, "Frame1", {120, 3960, 2415, 495}, "打开串口", kDefault, kBlack, 0},
    {"Label5", K::Label, "Frame1", {300, 3360, 540, 195}, "校验：", kDefault, kBlack, kAutoSize},
    {"Label4", K::Label, "Frame1", {120, 2520, 720, 195}, "停止位：", kDefault, kBlack, kAutoSize},
    {"Label3", K::Label, "Frame1", {120, 1800, 720, 195}, "数据位：", kDefault, kBlack, kAutoSize},
    {"Label2", K::Label, "Frame1", {120, 1080, 720, 195}, "波特率：", kDefault, kBlack, kAutoSize},
    {"Label1", K::Label, "Frame1", {300, 360, 540, 195}, "端口：", kDefault, kBlack, kAutoSize},
    // Auxiliary terminal settings.
    {"txtInterval", K::TextBox, "Frame2", {1560, 1560, 855, 375}, "1000", kSansSerif12, kBlack, 0},
    {"cmdClearCount", K::Button, "Frame2", {120, 2880, 2535, 495}, "重新计数", kDefault, kBlack, 0},
    {"cmdClearReceivetext", K::Button, "Frame2", {1440, 2280, 1215, 495}, "清接收区", kDefault, kBlack, 0},
    {"cmdClearSendtext", K::Button, "Frame2", {120, 2280, 1215, 495}, "清发送区", kDefault, kBlack, 0},
    {"chkAutoSend", K::CheckBox, "Frame2", {120, 960, 1335, 375}, "自动发送", kDefault, kBlack, 0},
    {"chkHexSend", K::CheckBox, "Frame2", {1560, 360, 975, 375}, "Hex发送", kDefault, kBlack, 0},
    {"chkHexReceive", K::CheckBox, "Frame2", {120, 360, 975, 375}, "Hex接收", kDefault, kBlack, 0},
    {"Label6", K::Label, "Frame2", {120, 1650, 1305, 195}, "发送间隔时间： ", kDefault, kBlack, kAutoSize},
    // Send area.
    {"cmdXor", K::Button, "Frame4", {2160, 3480, 1695, 495}, "异或校验", kDefault, kBlack, 0},
    {"cmdSend", K::Button, "Frame4", {120, 3480, 1815, 495}, "发 送", kDefault, kBlack, kDisabled},
    {"txtSend", K::TextBox, "Frame4", {120, 360, 2775, 3015}, "", kSansSerif975, kBlack, kMultiLine},
    // Receive area.
    {"Text1", K::TextBox, "Frame3", {120, 3240, 7215, 375}, "Text1", kDefault, kBlack, 0},
    {"txtReceive", K::TextBox, "Frame3", {120, 240, 2655, 2775}, "", kSansSerif975, kBlack, kMultiLine | kReadOnly},
    // The meter view.
    {"Label36", K::Label, "Frame5", {10920, 4560, 495, 855}, "0", kSong36, kCyan, 0},
    {"Label35", K::Label, "Frame5", {10560, 4560, 375, 855}, ".", kSong36, kCyan, 0},
    {"Label34", K::Label, "Frame5", {10200, 4560, 375, 975}, "0", kSong36, kCyan, 0},
    {"Label33", K::Label, "Frame5", {9840, 4560, 375, 975}, "0", kSong36, kCyan, 0},
    {"Label32", K::Label, "Frame5", {7320, 4560, 375, 1215}, "0", kSong36, kCyan, kHidden},
    {"Label31", K::Label, "Frame5", {8760, 4560, 495, 1095}, "0", kSong36, kCyan, 0},
    {"Label30", K::Label, "Frame5", {8400, 4560, 615, 615}, ".", kSong36, kCyan, 0},
    {"Label29", K::Label, "Frame5", {8040, 4560, 495, 1095}, "0", kSong36, kCyan, 0},
    {"Image4", K::Image, "Frame5", {360, 5640, 975, 975}, "link_down", kDefault, kBlack, 0},
    {"Image3", K::Image, "Frame5", {360, 5640, 975, 975}, "link_up", kDefault, kBlack, 0},
    {"Image2", K::Image, "Frame5", {240, 3120, 1155, 1140}, "key", kDefault, kBlack, kKey},
    {"Label28", K::Label, "Frame5", {3000, 4560, 975, 615}, "00", kSong36Bold, kCyan, 0},
    {"Label27", K::Label, "Frame5", {2640, 4560, 735, 615}, ":", kSong36Bold, kCyan, 0},
    {"Label26", K::Label, "Frame5", {5520, 2760, 855, 615}, "K", kSong26Bold, kCyan, 0},
    {"Label25", K::Label, "Frame5", {10560, 1560, 975, 735}, "M", kSong26Bold, kCyan, 0},
    {"Label24", K::Label, "Frame5", {9480, 4560, 495, 1215}, "0", kSong36, kCyan, 0},
    {"Label23", K::Label, "Frame5", {7680, 4560, 495, 1215}, "0", kSong36, kCyan, 0},
    {"Label22", K::Label, "Frame5", {5520, 4560, 1815, 615}, "C.OF", kSong36, kCyan, 0},
    {"Label21", K::Label, "Frame5", {4440, 4560, 855, 735}, "ON", kSong36Bold, kCyan, 0},
    {"Label20", K::Label, "Frame5", {1920, 4560, 975, 615}, "00", kSong36Bold, kCyan, 0},
    {"Label19", K::Label, "Frame5", {8160, 3840, 3375, 735}, "294.12WH", kSong36Bold, kCyan, 0},
    {"Label18", K::Label, "Frame5", {4440, 3840, 3255, 735}, "09.296AH", kSong36Bold, kCyan, 0},
    {"Label17", K::Label, "Frame5", {1920, 3840, 3015, 615}, "25.2℃", kSong36Bold, kCyan, 0},
    {"Label16", K::Label, "Frame5", {10560, 3240, 615, 855}, "H", kSong26Bold, kCyan, 0},
    {"Label15", K::Label, "Frame5", {10560, 2640, 735, 615}, "A", kSong26Bold, kCyan, 0},
    {"Label14", K::Label, "Frame5", {6840, 2520, 4455, 1695}, "0.761", kSong72Bold, kCyan, 0},
    {"Label13", K::Label, "Frame5", {5520, 3240, 975, 855}, "W", kSong26Bold, kCyan, 0},
    {"Label12", K::Label, "Frame5", {1800, 2520, 3855, 1575}, "150.0", kSong72Bold, kCyan, 0},
    {"Label11", K::Label, "Frame5", {10560, 2040, 1095, 735}, "A", kSong26Bold, kCyan, 0},
    {"Label10", K::Label, "Frame5", {6840, 1320, 4455, 1455}, "5.000", kSong72Bold, kCyan, 0},
    {"Label9", K::Label, "Frame5", {1680, 5520, 10215, 1215}, "DC Parameter Meter", kYaHei48Bold, kWhite, 0},
    {"Label8", K::Label, "Frame5", {1800, 1320, 3735, 1575}, "0000", kSong72Bold, kCyan, 0},
    {"Label7", K::Label, "Frame5", {5520, 1920, 1095, 855}, "V", kSong26Bold, kCyan, 0},
    {"Image1", K::Image, "Frame5", {0, 110, 12000, 7215}, "panel", kDefault, kBlack, kOwnSize},
};

// Timer15 to Timer18 and Timer21 are on, but an interval of 0 never fires.
const TimerDesign kTimers[] = {
    {"Timer1", nullptr, 0, false},     {"Timer2", nullptr, 1000, false},  {"Timer3", nullptr, 0, true},
    {"Timer4", nullptr, 500, true},    {"Timer5", nullptr, 1000, false},  {"Timer6", nullptr, 1000, true},
    {"Timer7", nullptr, 500, false},   {"Timer8", nullptr, 500, false},   {"Timer9", nullptr, 500, false},
    {"Timer10", nullptr, 500, false},  {"Timer11", nullptr, 500, false},  {"Timer12", nullptr, 500, false},
    {"Timer13", nullptr, 500, false},  {"Timer14", nullptr, 500, false},  {"Timer15", nullptr, 0, true},
    {"Timer16", nullptr, 0, true},     {"Timer17", nullptr, 0, true},     {"Timer18", nullptr, 0, true},
    {"Timer19", nullptr, 200, false},  {"Timer20", nullptr, 1000, false}, {"Timer21", nullptr, 0, true},
    {"Timer22", "Frame1", 2000, true}, {"Timer23", nullptr, 500, true},
};

}  // namespace

// The span views the static array without copying it and takes its length from it, so a new row
// needs no count changed. The rows hold std::string fonts, which are set up during static
// initialization; calling this from another source file's static initializer could therefore see
// unbuilt rows.
std::span<const ControlDesign> controlDesign() { return kControls; }
// Row n - 1 describes timer n, so Timer22 is at index 21. A timer needs both a positive interval
// and its on state to tick: at first that holds for Timer4, Timer6, Timer22 and Timer23 alone.
// Timer19 has its 200 ms already and waits only to be enabled, Timer3 is on but waits for an
// interval, and Timer1 needs both.
std::span<const TimerDesign> timerDesign() { return kTimers; }

}  // namespace pm48
