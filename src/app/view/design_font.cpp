// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/design_font.h"

#include <QString>

namespace pm48::app {

namespace {
const QString kSong = QStringLiteral("宋体");
const QString kYaHei = QStringLiteral("微软雅黑");

// A design font goes to Qt by the name of the installed font that stands in
// for it: Qt finds that at once, where for "宋体" it would look for the name
// first, fail and search its fallbacks (a tenth of pm48's start-up). The
// design's own metrics still go with it.
QFont standingIn(const QString& family) { return QFont(QFont::substitute(family)); }
bool isFamily(const QFont& font, const QString& design) {
    return font.family() == design || font.family() == QFont::substitute(design);
}
}  // namespace

void installFontSubstitutions() {
    QFont::insertSubstitution(kSong, QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(kYaHei, QStringLiteral("Noto Sans CJK SC"));
}

QFont defaultDesignFont() {
    // The window's own font on the system it was designed on.
    QFont f = standingIn(kSong);
    f.setPointSizeF(9);
    return f;
}

QFont designFont(const DesignFont& design, bool underline) {
    QFont f = design.family.empty() ? defaultDesignFont() : standingIn(QString::fromStdString(design.family));
    if (!design.family.empty()) f.setPointSizeF(design.points);
    f.setBold(design.bold);
    f.setUnderline(underline);
    return f;
}

LineMetrics designLineMetrics(const QFont& font) {
    // The design fonts' own ascent and descent: 宋体's em is its whole line,
    // 微软雅黑 is taller. Any other font keeps the installed font's metrics.
    if (isSongFamily(font)) return {220.0 / 256.0, 1.0};
    if (isFamily(font, kYaHei)) return {2167.0 / 2048.0, (2167.0 + 536.0) / 2048.0};
    return {0, 0};
}

bool isSongFamily(const QFont& font) { return isFamily(font, kSong); }

QColor fromDesignColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace pm48::app
