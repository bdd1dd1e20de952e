// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the meter face keeps to its own cells. For the widest
// caption each field can show (every digit 8 at every point position, the
// prefixes shown, minus signs, the longest clock, the setting digits all
// shown and underlined), at device pixel ratios 1, 1.5 and 2, no glyph's ink
// leaves its cell and no two captions' inks touch, not even at a corner. The
// temperature's widest are 888.8 and -88.8 degrees: its design box holds
// four characters and the degree sign before the ampere-hours begin.
#include <map>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Fields = protocol::FieldValues;

Fields widest(int point, std::int64_t figure, std::int64_t count, std::int64_t temp = 8888) {
    return {{"volt", figure},   {"voltPoint", point},   {"amp", figure},      {"ampPoint", point},
            {"ampPrefix", 0},   {"watt", figure},       {"wattPoint", point}, {"wattPrefix", 1},
            {"fourth", figure}, {"fourthPoint", point}, {"fourthBlink", 1},   {"temp", temp},
            {"ah", count},      {"ahPoint", point + 1}, {"wh", count},        {"whPoint", point + 1},
            {"time", 5999},     {"colonBlink", 0},      {"onOff", 1},         {"mode", 0},
            {"set1", 8888},     {"set2", 8888}};
}

// The device pixels each caption inks, checked against its cells as they are
// gathered; a pixel inked by two captions is reported too.
struct InkMap {
    QSize size;
    std::vector<int> owner;  // caption index + 1, 0 for none
    std::vector<std::string> names;
};

InkMap inkOf(const std::vector<app::PanelWidget::Caption>& captions, QSize area) {
    InkMap map{area, std::vector<int>(static_cast<std::size_t>(area.width() * area.height()), 0), {}};
    auto mark = [&](int k, QPoint p) {
        if (!QRect(QPoint(0, 0), area).contains(p)) return;
        int& o = map.owner[static_cast<std::size_t>(p.y() * area.width() + p.x())];
        if (o != 0 && o != k + 1)
            ADD_FAILURE() << map.names[static_cast<std::size_t>(o - 1)] << " and "
                          << map.names[static_cast<std::size_t>(k)] << " both ink " << p.x() << "," << p.y();
        o = k + 1;
    };
    for (std::size_t k = 0; k < captions.size(); ++k) {
        const auto& c = captions[k];
        map.names.push_back(c.label->name());
        if (!c.layout.shown) continue;
        const bool cells = QString::fromStdString(c.label->font.family) == QStringLiteral("宋体");
        for (const app::LaidGlyph& g : c.layout.glyphs) {
            if (!g.glyph) continue;
            const QImage& mask = g.glyph->mask;
            for (int y = 0; y < mask.height(); ++y)
                for (int x = 0; x < mask.width(); ++x) {
                    if (mask.constScanLine(y)[x] == 0) continue;
                    const QPoint p = g.ink().topLeft() + QPoint(x, y);
                    if (!c.layout.clip.contains(p)) continue;
                    if (cells && !g.cell.contains(p)) {
                        ADD_FAILURE() << c.label->name() << ": ink at " << p.x() << "," << p.y() << " outside its cell "
                                      << g.cell.x() << "," << g.cell.y() << " " << g.cell.width() << "x"
                                      << g.cell.height();
                        return map;
                    }
                    mark(static_cast<int>(k), p);
                }
        }
        for (const QRect& u : c.layout.underlines)
            for (int y = u.top(); y <= u.bottom(); ++y)
                for (int x = u.left(); x <= u.right(); ++x) mark(static_cast<int>(k), {x, y});
    }
    return map;
}

// Pairs of captions with inked pixels side by side or corner to corner.
std::map<std::string, QPoint> touching(const InkMap& m) {
    std::map<std::string, QPoint> out;
    for (int y = 0; y < m.size.height(); ++y)
        for (int x = 0; x < m.size.width(); ++x) {
            const int a = m.owner[static_cast<std::size_t>(y * m.size.width() + x)];
            if (a == 0) continue;
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dy == 0 && dx <= 0) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= m.size.width() || ny >= m.size.height()) continue;
                    const int b = m.owner[static_cast<std::size_t>(ny * m.size.width() + nx)];
                    if (b == 0 || b == a) continue;
                    const std::string pair = m.names[static_cast<std::size_t>(std::min(a, b) - 1)] + " and " +
                                             m.names[static_cast<std::size_t>(std::max(a, b) - 1)];
                    out.emplace(pair, QPoint(x, y));
                }
        }
    return out;
}

using PanelInk = ViewFixture;

TEST_F(PanelInk, noCaptionLeavesItsCellsAndNoTwoTouch) {
    struct Case {
        const char* what;
        Fields frame;
        int select = 0;        // the selection code shown (underlines, a shown first digit)
        bool silence = false;  // then three silent seconds: every setting digit shown
    };
    std::vector<Case> cases;
    for (int point = 1; point <= 4; ++point) {
        cases.push_back({"all eights", widest(point, 8888, 88888)});
        cases.push_back({"three eights and a minus", widest(point, -888, -8888, -888)});
        cases.push_back({"four eights and a minus", widest(point, -8888, 888888, -888)});
    }
    Fields clock = widest(1, 8888, 88888);
    clock["time"] = 32767;
    cases.push_back({"the longest clock", clock});
    Fields off = widest(2, 8888, 88888);
    off["onOff"] = 0;
    off["mode"] = 1;
    cases.push_back({"off, constant current", off});
    for (int code : {7, 8, 9, 14, 18, 22}) cases.push_back({"digits underlined", widest(2, 8888, 88888), code});
    cases.push_back({"every setting digit shown", widest(2, 8888, 88888), 0, true});
    acceptFrame(cases.front().frame);
    int inked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", code " << c.select);
        Fields f = c.frame;
        f["select"] = c.select;
        deliverFrame(f);
        if (c.silence) scheduler.advance(3000);
        settle();
        for (double dpr : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(dpr);
            const auto captions = panel()->captions(dpr);
            const QImage face = panel()->render(dpr, app::PanelWidget::Drawing::Cached);
            const InkMap ink = inkOf(captions, face.size());
            for (const auto& [pair, at] : touching(ink))
                ADD_FAILURE() << pair << " touch at " << at.x() << "," << at.y();
            inked += static_cast<int>(std::count_if(ink.owner.begin(), ink.owner.end(), [](int o) { return o != 0; }));
        }
    }
    EXPECT_GT(inked, 100000) << "the captions were inked";
}

}  // namespace
}  // namespace pm48::test
