// SPDX-License-Identifier: GPL-3.0-or-later
// How a label breaks its caption into lines, as a table; widths here are one
// unit an ASCII character and two any other, as 宋体 measures in half ems.
#include <gtest/gtest.h>

#include <QString>

#include "app/view/line_breaking.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pm48::test {
namespace {

std::vector<QString> lines(const QString& text, double width) {
    auto advance = [](QStringView s) {
        double w = 0;
        for (QChar c : s) w += c.unicode() < 0x80 ? 1 : 2;
        return w;
    };
    std::vector<QString> out;
    for (const app::TextLine& l : app::breakLines(text, width, advance)) out.push_back(text.mid(l.start, l.length));
    return out;
}

TEST(LineBreaking, breaksAsTheWindowsLabelsDo) {
    struct Case {
        const char* text;
        double width;
        std::vector<QString> lines;
    } cases[] = {
        {"", 10, {}},
        {"fits", 4, {"fits"}},
        {"Please connect the serial port!", 18, {"Please connect the ", "serial port!"}},
        {"trailing blanks hang", 8, {"trailing ", "blanks ", "hang"}},
        {"请连接好串口", 8, {"请连接好", "串口"}},
        {"正在检测端口：COM12", 18, {"正在检测端口：", "COM12"}},
        {"端口COM1端口", 9, {"端口COM1", "端口"}},
        {"端口COM1端口", 10, {"端口COM1端", "口"}},
        {"ABCDEFGHIJ", 4, {"ABCD", "EFGH", "IJ"}},
        {"ab ABCDEFGHIJ", 4, {"ab ", "ABCD", "EFGH", "IJ"}},
        {"one\ntwo\r\n\nfour", 10, {"one", "two", "", "four"}},
        {"宽", 1, {"宽"}},
        {"WH", 0.5, {"W", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(QString::fromUtf8(c.text), c.width), c.lines);
    }
}

TEST(LineBreaking, songGivesAsciiHalfAnEm) {
    EXPECT_DOUBLE_EQ(app::songAdvance(u"09.296AH", 48), 4 * 48);
    EXPECT_DOUBLE_EQ(app::songAdvance(u"25.2℃", 48), 3 * 48);
    EXPECT_DOUBLE_EQ(app::songAdvance(u"请连接好串口", 12), 6 * 12);
}

}  // namespace
}  // namespace pm48::test
