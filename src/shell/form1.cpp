#include "shell/form1.h"

namespace pm48 {

const char* const kWindowCaption =
    "KAVRO PM-48联机软件 KAVRO Instruments support@example.com\u3000V3.0.1 ";

namespace {
constexpr std::uint32_t kCyan = 0x00FFFF00;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kBlack = 0x00000000;

// Places the children of one container; the order given is the stacking order.
class Placer {
public:
    explicit Placer(Control* container) : container_(container) {}
    Placer& at(Control& c, int left, int top, int width, int height) {
        c.container = container_;
        c.design = {left, top, width, height};
        c.stackIndex = next_++;
        return *this;
    }

private:
    Control* container_;
    int next_ = 0;
};

void label(Label& l, const char* caption, std::uint32_t colour, DesignFont font = {}) {
    l.setCaption(caption);
    l.colour = colour;
    l.font = std::move(font);
}
const DesignFont kSong36{"宋体", 36, false};
const DesignFont kSong36Bold{"宋体", 36, true};
const DesignFont kSong26Bold{"宋体", 26.25, true};
const DesignFont kSong72Bold{"宋体", 72, true};
}  // namespace

Form1::Form1(Scheduler& scheduler) {
    controls_ = {&Frame2, &Command6, &Frame1, &Command3, &Command2, &Text3, &Command1, &Text2, &Frame5,
                 &Frame4, &Frame3, &Label39, &Label38, &Label37, &lblPortAccess, &Command5, &Command4, &cboParity,
                 &cboStopBits, &cboDataBits, &cboBaudRate, &cboComPort, &cmdOpencom, &Label5, &Label4,
                 &Label3, &Label2, &Label1, &txtInterval, &cmdClearCount, &cmdClearReceivetext,
                 &cmdClearSendtext, &chkAutoSend, &chkHexSend, &chkHexReceive, &Label6, &cmdXor, &cmdSend,
                 &txtSend, &Text1, &txtReceive, &Label36, &Label35, &Label34, &Label33, &Label32, &Label31,
                 &Label30, &Label29, &Image4, &Image3, &Image2, &Label28, &Label27, &Label26, &Label25,
                 &Label24, &Label23, &Label22, &Label21, &Label20, &Label19, &Label18, &Label17, &Label16,
                 &Label15, &Label14, &Label13, &Label12, &Label11, &Label10, &Label9, &Label8, &Label7,
                 &Image1, &Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7, &Timer8, &Timer9,
                 &Timer10, &Timer11, &Timer12, &Timer13, &Timer14, &Timer15, &Timer16, &Timer17, &Timer18,
                 &Timer19, &Timer20, &Timer21, &Timer22, &Timer23};
    for (Control* c : controls_) {
        if (c->kind() != ControlKind::Timer) continue;
        auto* t = static_cast<Timer*>(c);
        t->attach(scheduler);
        timers_[static_cast<std::size_t>(t->number())] = t;
    }
    applyDesign();
}

void Form1::applyDesign() {
    window.setCaption(kWindowCaption);
    window.initSize(kDesignClientWidth + kFrameExtraWidth, kDesignClientHeight + kFrameExtraHeight);

    Placer(nullptr)
        .at(Frame2, 15840, 6360, 3255, 3495)
        .at(Command6, 16920, 5760, 1335, 495)
        .at(Frame1, 15840, 120, 3255, 6255)
        .at(Command3, 20520, 2520, 1695, 735)
        .at(Command2, 20520, 3240, 1215, 615)
        .at(Text3, 20400, 480, 375, 375)
        .at(Command1, 20520, 3960, 855, 495)
        .at(Text2, 20880, 480, 495, 375)
        .at(Frame5, 3600, 0, 12015, 6855)
        .at(Frame4, 20160, 4680, 3975, 4095)
        .at(Frame3, 3600, 240, 3855, 3855)
        .at(Label39, 360, 1920, 2055, 735)
        .at(Label38, 600, 1320, 1215, 255)
        .at(Label37, 360, 600, 1815, 375)
        .at(lblPortAccess, 120, 2760, 2205, 855);
    Frame2.setCaption("辅助设置");
    Command6.caption = "6自动选择端口";
    Frame1.setCaption("串口设置");
    Command3.caption = "3 闪和下划线恢复";
    Command2.caption = "Command2";
    Command1.caption = "Command1";
    Frame4.setCaption("发送区：已发送0字节");
    Frame3.setCaption("接收区：已接收0字节");
    label(Label39, "Please connect the serial port!", kRed);
    label(Label38, "请连接好串口", kRed);
    label(Label37, "正在检测端口：", kBlue);
    label(lblPortAccess, "", kRed);
    lblPortAccess.setVisible(false);

    Placer(&Frame1)
        .at(Command5, 1440, 4800, 1215, 495)
        .at(Command4, 240, 4800, 975, 495)
        .at(cboParity, 960, 3360, 1575, 315)
        .at(cboStopBits, 960, 2610, 1575, 315)
        .at(cboDataBits, 960, 1860, 1575, 315)
        .at(cboBaudRate, 960, 1110, 1575, 315)
        .at(cboComPort, 960, 360, 1575, 315)
        .at(cmdOpencom, 120, 3960, 2415, 495)
        .at(Label5, 300, 3360, 540, 195)
        .at(Label4, 120, 2520, 720, 195)
        .at(Label3, 120, 1800, 720, 195)
        .at(Label2, 120, 1080, 720, 195)
        .at(Label1, 300, 360, 540, 195);
    Command5.caption = "5关闭串口";
    Command4.caption = "4打开串口";
    cboStopBits.setText("1");
    cboDataBits.setText("8");
    cboBaudRate.setText("19200");
    cboComPort.setText("COM5");
    cmdOpencom.caption = "打开串口";
    label(Label5, "校验：", kBlack);
    label(Label4, "停止位：", kBlack);
    label(Label3, "数据位：", kBlack);
    label(Label2, "波特率：", kBlack);
    label(Label1, "端口：", kBlack);
    for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) l->autoSize = true;

    Placer(&Frame2)
        .at(txtInterval, 1560, 1560, 855, 375)
        .at(cmdClearCount, 120, 2880, 2535, 495)
        .at(cmdClearReceivetext, 1440, 2280, 1215, 495)
        .at(cmdClearSendtext, 120, 2280, 1215, 495)
        .at(chkAutoSend, 120, 960, 1335, 375)
        .at(chkHexSend, 1560, 360, 975, 375)
        .at(chkHexReceive, 120, 360, 975, 375)
        .at(Label6, 120, 1650, 1305, 195);
    txtInterval.setText("1000");
    txtInterval.font = {"MS Sans Serif", 12, false};
    cmdClearCount.caption = "重新计数";
    cmdClearReceivetext.caption = "清接收区";
    cmdClearSendtext.caption = "清发送区";
    chkAutoSend.caption = "自动发送";
    chkHexSend.caption = "Hex发送";
    chkHexReceive.caption = "Hex接收";
    label(Label6, "发送间隔时间： ", kBlack);

    Placer(&Frame4).at(cmdXor, 2160, 3480, 1695, 495).at(cmdSend, 120, 3480, 1815, 495).at(txtSend, 120, 360, 2775, 3015);
    cmdXor.caption = "异或校验";
    cmdSend.caption = "发 送";
    cmdSend.enabled = false;
    txtSend.multiLine = true;
    txtSend.font = {"MS Sans Serif", 9.75, false};
    Placer(&Frame3).at(Text1, 120, 3240, 7215, 375).at(txtReceive, 120, 240, 2655, 2775);
    Text1.setText("Text1");
    txtReceive.multiLine = true;
    txtReceive.readOnly = true;
    txtReceive.font = {"MS Sans Serif", 9.75, false};

    Placer(&Frame5)
        .at(Label36, 10920, 4560, 495, 855)
        .at(Label35, 10560, 4560, 375, 855)
        .at(Label34, 10200, 4560, 375, 975)
        .at(Label33, 9840, 4560, 375, 975)
        .at(Label32, 7320, 4560, 375, 1215)
        .at(Label31, 8760, 4560, 495, 1095)
        .at(Label30, 8400, 4560, 615, 615)
        .at(Label29, 8040, 4560, 495, 1095)
        .at(Image4, 360, 5640, 975, 975)
        .at(Image3, 360, 5640, 975, 975)
        .at(Image2, 240, 3120, 1155, 1140)
        .at(Label28, 3000, 4560, 975, 615)
        .at(Label27, 2640, 4560, 735, 615)
        .at(Label26, 5520, 2760, 855, 615)
        .at(Label25, 10560, 1560, 975, 735)
        .at(Label24, 9480, 4560, 495, 1215)
        .at(Label23, 7680, 4560, 495, 1215)
        .at(Label22, 5520, 4560, 1815, 615)
        .at(Label21, 4440, 4560, 855, 735)
        .at(Label20, 1920, 4560, 975, 615)
        .at(Label19, 8160, 3840, 3375, 735)
        .at(Label18, 4440, 3840, 3255, 735)
        .at(Label17, 1920, 3840, 3015, 615)
        .at(Label16, 10560, 3240, 615, 855)
        .at(Label15, 10560, 2640, 735, 615)
        .at(Label14, 6840, 2520, 4455, 1695)
        .at(Label13, 5520, 3240, 975, 855)
        .at(Label12, 1800, 2520, 3855, 1575)
        .at(Label11, 10560, 2040, 1095, 735)
        .at(Label10, 6840, 1320, 4455, 1455)
        .at(Label9, 1680, 5520, 10215, 1215)
        .at(Label8, 1800, 1320, 3735, 1575)
        .at(Label7, 5520, 1920, 1095, 855)
        .at(Image1, 0, 110, 12000, 7215);
    label(Label36, "0", kCyan, kSong36);
    label(Label35, ".", kCyan, kSong36);
    label(Label34, "0", kCyan, kSong36);
    label(Label33, "0", kCyan, kSong36);
    label(Label32, "0", kCyan, kSong36);
    Label32.setVisible(false);
    label(Label31, "0", kCyan, kSong36);
    label(Label30, ".", kCyan, kSong36);
    label(Label29, "0", kCyan, kSong36);
    label(Label28, "00", kCyan, kSong36Bold);
    label(Label27, ":", kCyan, kSong36Bold);
    label(Label26, "K", kCyan, kSong26Bold);
    label(Label25, "M", kCyan, kSong26Bold);
    label(Label24, "0", kCyan, kSong36);
    label(Label23, "0", kCyan, kSong36);
    label(Label22, "C.OF", kCyan, kSong36);
    label(Label21, "ON", kCyan, kSong36Bold);
    label(Label20, "00", kCyan, kSong36Bold);
    label(Label19, "294.12WH", kCyan, kSong36Bold);
    label(Label18, "09.296AH", kCyan, kSong36Bold);
    label(Label17, "25.2℃", kCyan, kSong36Bold);
    label(Label16, "H", kCyan, kSong26Bold);
    label(Label15, "A", kCyan, kSong26Bold);
    label(Label14, "0.761", kCyan, kSong72Bold);
    label(Label13, "W", kCyan, kSong26Bold);
    label(Label12, "150.0", kCyan, kSong72Bold);
    label(Label11, "A", kCyan, kSong26Bold);
    label(Label10, "5.000", kCyan, kSong72Bold);
    label(Label9, "DC Parameter Meter", kWhite, {"微软雅黑", 48, true});
    label(Label8, "0000", kCyan, kSong72Bold);
    label(Label7, "V", kCyan, kSong26Bold);
    Image4.picture = "link_down";
    Image3.picture = "link_up";
    Image2.picture = "key";
    Image1.picture = "panel";
    Image1.stretch = false;

    for (Control* c : controls_) {
        if (c->kind() == ControlKind::Frame) static_cast<Frame*>(c)->initPlace();
        if (c->kind() == ControlKind::Image) static_cast<Image*>(c)->initPlace();
    }

    // Design intervals and states; the window's Load event changes four of them.
    struct TimerDesign {
        Timer* t;
        int interval;
        bool on;
    };
    const TimerDesign timers[] = {
        {&Timer23, 500, true}, {&Timer21, 0, true},    {&Timer22, 2000, true}, {&Timer20, 1000, false},
        {&Timer19, 200, false}, {&Timer18, 0, true},   {&Timer17, 0, true},    {&Timer16, 0, true},
        {&Timer15, 0, true},   {&Timer14, 500, false}, {&Timer13, 500, false}, {&Timer12, 500, false},
        {&Timer11, 500, false}, {&Timer10, 500, false}, {&Timer9, 500, false}, {&Timer8, 500, false},
        {&Timer7, 500, false}, {&Timer6, 1000, true},  {&Timer5, 1000, false}, {&Timer4, 500, true},
        {&Timer3, 0, true},    {&Timer2, 1000, false}, {&Timer1, 0, false},
    };
    for (const auto& d : timers) {
        d.t->container = d.t == &Timer22 ? &Frame1 : nullptr;
        d.t->setInterval(d.interval);
        d.t->setEnabled(d.on);
    }
}

Control* Form1::find(const std::string& name) const {
    for (Control* c : controls_)
        if (name == c->name()) return c;
    return nullptr;
}

std::vector<Control*> Form1::childrenOf(const Control* container) const {
    std::vector<Control*> out;
    for (Control* c : controls_)
        if (c->container == container && c->kind() != ControlKind::Timer) out.push_back(c);
    return out;
}

void Form1::setSink(ChangeSink* sink) {
    for (Control* c : controls_) c->setSink(sink);
}

}  // namespace pm48
