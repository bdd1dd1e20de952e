// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/face_readings.h"

namespace pm48::app {

namespace {

// Puts the form's captions and visibility into sentences. FaceReadings::of() only reads the form
// and builds a new list at each call, with the same entries in the same order whatever is shown,
// so two lists can be compared by index. The entries point to the form's own controls and must not
// outlive it.
QString captionOf(const Label& l) { return QString::fromStdString(l.caption()); }

// A caption without the unit letters the face writes after its figure.
QString figureOf(const Label& l, const char* unit) {
    QString s = captionOf(l);
    const QString u = QString::fromUtf8(unit);
    // A caption without the unit passes unchanged, so nothing of the figure is lost.
    if (s.endsWith(u)) s.chop(u.size());
    return s;
}

}  // namespace

std::vector<FaceReading> FaceReadings::of(const Form1& f) {
    std::vector<FaceReading> out;
    out.push_back({tr("Voltage, %1 V").arg(captionOf(f.Label8)), {&f.Label8, &f.Label7}});
    // Visibility of the prefix label, not its caption, picks the unit.
    out.push_back({(f.Label25.visible() ? tr("Current, %1 mA") : tr("Current, %1 A")).arg(captionOf(f.Label10)),
                   {&f.Label10, &f.Label25, &f.Label11}});
    out.push_back({(f.Label26.visible() ? tr("Power, %1 kW") : tr("Power, %1 W")).arg(captionOf(f.Label12)),
                   {&f.Label12, &f.Label26, &f.Label13}});
    // The point blinks as a blank in its place.
    QString fourth = captionOf(f.Label14);
    // Both phases of the blink read alike: "12 34" and "12.34" each give "12.34".
    fourth.replace(u' ', u'.');
    out.push_back({tr("Fourth figure, %1 Ah").arg(fourth), {&f.Label14, &f.Label15, &f.Label16}});
    out.push_back({tr("Temperature, %1 °C").arg(figureOf(f.Label17, "℃")), {&f.Label17}});
    out.push_back({tr("Ampere-hours, %1 Ah").arg(figureOf(f.Label18, "AH")), {&f.Label18}});
    out.push_back({tr("Watt-hours, %1 Wh").arg(figureOf(f.Label19, "WH")), {&f.Label19}});
    // The colon is part of the sentence and Label27's caption is not read, so its blinking leaves
    // the words alone.
    out.push_back(
        {tr("Clock, %1:%2").arg(captionOf(f.Label20), captionOf(f.Label28)), {&f.Label20, &f.Label27, &f.Label28}});
    const std::string& onOff = f.Label21.caption();
    // Any caption but these two is read out as it stands.
    out.push_back({onOff == "ON"   ? tr("Output, on")
                   : onOff == "OF" ? tr("Output, off")
                                   : tr("Output, %1").arg(captionOf(f.Label21)),
                   {&f.Label21}});
    const std::string& mode = f.Label22.caption();
    out.push_back({mode == "C.VO"   ? tr("Mode, constant voltage")
                   : mode == "C.CU" ? tr("Mode, constant current")
                                    : tr("Mode, %1").arg(captionOf(f.Label22)),
                   {&f.Label22}});
    // Joins the captions in the order given, which is not that of the label numbers: "1", "2",
    // ".", "5", "0" give "12.50".
    auto setting = [](std::initializer_list<const Label*> digits) {
        QString s;
        for (const Label* d : digits) s += captionOf(*d);
        return s;
    };
    out.push_back({tr("First setting, %1").arg(setting({&f.Label32, &f.Label23, &f.Label29, &f.Label30, &f.Label31})),
                   {&f.Label32, &f.Label23, &f.Label29, &f.Label30, &f.Label31}});
    out.push_back({tr("Second setting, %1").arg(setting({&f.Label24, &f.Label33, &f.Label34, &f.Label35, &f.Label36})),
                   {&f.Label24, &f.Label33, &f.Label34, &f.Label35, &f.Label36}});
    // The link-down picture lies in front of the link-up one.
    out.push_back({f.Image4.visible() ? tr("Link, no data") : tr("Link, data arriving"), {&f.Image3, &f.Image4}});
    out.push_back({captionOf(f.Label9), {&f.Label9}});
    return out;
}

}  // namespace pm48::app
