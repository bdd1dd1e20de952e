// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/summary_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "summary/summary_text.h"

namespace pm48::chart {

namespace {

// Four digits, as the meter shows its figures: 1.500 A, 12.36 V, 189.0 W.
QString figure(double v, const char* unit) {
    // The sign is left out of the digit count, so -1.5 A gets as many decimals as 1.5 A.
    const double a = std::abs(v);
    // The decimals are three less the power of ten: 12.36 has power 1 and gets 2, 189.0 has power
    // 2 and gets 1. The clamp keeps 0.05 at four decimals (0.0500) and 12345 at none. Values under
    // 1e-9 skip the logarithm, since log10(0) is minus infinity and cannot be cast to int.
    const int decimals = a < 1e-9 ? 3 : std::clamp(3 - static_cast<int>(std::floor(std::log10(a))), 0, 4);
    return QString::number(v, 'f', decimals) + QChar(' ') + QLatin1String(unit);
}

QString duration(double s) { return QString::fromStdString(summary::durationText(s)); }

}  // namespace

QString SummaryPanel::sourceText(summary::Source s) {
    switch (s) {
    case summary::Source::Meter:
        return tr("the meter's counter");
    case summary::Source::Integrated:
        return tr("integrated from the readings");
    case summary::Source::Mixed:
        return tr("the meter's counter and integrated");
    // Gives an empty string; textOf() tests for None first and leaves the whole line out.
    case summary::Source::None:
        break;
    }
    return {};
}

QString SummaryPanel::textOf(const summary::RunSummary& s, std::int64_t originUnixMs, const QString& heading) {
    QStringList lines{heading};
    // Without readings the heading and this one line are the whole text, and no other field is
    // looked at.
    if (s.readings == 0) {
        lines << tr("No readings yet");
        return lines.join(QChar('\n'));
    }
    // Summary times are seconds from the origin, rounded to whole milliseconds: 12.3456 adds 12346
    // ms. The result prints in local time.
    const auto at = [&](double t) { return QDateTime::fromMSecsSinceEpoch(originUnixMs + std::llround(t * 1000)); };
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    lines << tr("Start: %1").arg(at(s.start).toString(format));
    lines << tr("End: %1").arg(at(s.end).toString(format));
    QString d = tr("Duration: %1").arg(duration(s.duration()));
    // The gap is mentioned from one second up: 3600 s with 3540 s covered gets the note, with
    // 3599.5 s covered it does not.
    if (s.duration() - s.covered >= 1) d += QChar(' ') + tr("(readings over %1)").arg(duration(s.covered));
    lines << d;
    if (s.outputOff)
        lines << tr("Output off: %1, after %2")
                     .arg(at(*s.outputOff).toString(QStringLiteral("HH:mm:ss")), duration(*s.outputOff - s.start));
    // This one test stands for all four voltages: the last, lowest and highest are dereferenced
    // unchecked, so whoever fills the summary must set them together.
    if (s.voltageFirst) {
        lines << tr("Voltage: from %1 to %2").arg(figure(*s.voltageFirst, "V"), figure(*s.voltageLast, "V"));
        lines << tr("Lowest %1, highest %2").arg(figure(*s.voltageMin, "V"), figure(*s.voltageMax, "V"));
    }
    if (s.meanCurrent) lines << tr("Mean current: %1").arg(figure(*s.meanCurrent, "A"));
    if (s.meanPower) lines << tr("Mean power: %1").arg(figure(*s.meanPower, "W"));
    if (s.charge.source != summary::Source::None)
        lines << tr("Charge: %1 (%2)").arg(figure(s.charge.value, "Ah"), sourceText(s.charge.source));
    if (s.energy.source != summary::Source::None)
        lines << tr("Energy: %1 (%2)").arg(figure(s.energy.value, "Wh"), sourceText(s.energy.source));
    return lines.join(QChar('\n'));
}

SummaryPanel::SummaryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartSummary"));
    auto* layout = new QVBoxLayout(this);
    scope_ = new QComboBox(this);
    // The order matters: scope() and setScope() take index 0 as the run and index 1 as the span.
    scope_->addItems({tr("Whole run"), tr("Span shown")});
    scope_->setToolTip(tr("What the summary is of"));
    // activated fires when the user picks an entry, not when code sets the index, which is why
    // setScope() emits the signal itself.
    connect(scope_, &QComboBox::activated, this, &SummaryPanel::scopeChanged);
    layout->addWidget(scope_);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("chartSummaryText"));
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(true);
    // Its size is the panel's, not the text's: a new figure must neither
    // move the chart nor lay the window out again.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(label_, 1);
    auto* copyButton = new QPushButton(tr("Copy summary"), this);
    copyButton->setToolTip(tr("Copy the summary as text"));
    connect(copyButton, &QPushButton::clicked, this, &SummaryPanel::copy);
    layout->addWidget(copyButton);
}

// The width is fixed because the label, with its Ignored policy, gives the layout none to work
// from; the height is still the layout's.
QSize SummaryPanel::sizeHint() const { return {kWidth, QWidget::sizeHint().height()}; }

SummaryPanel::Scope SummaryPanel::scope() const { return scope_->currentIndex() == 1 ? Scope::Span : Scope::Run; }

void SummaryPanel::setScope(Scope s) {
    scope_->setCurrentIndex(s == Scope::Span ? 1 : 0);
    // Emitted even if the scope was already s.
    emit scopeChanged();
}

void SummaryPanel::setRecording(bool recording) {
    const QString text = recording ? tr("Whole recording") : tr("Whole run");
    // Renaming the entry leaves the current index alone, so the chosen scope stays and
    // scopeChanged is not emitted.
    if (scope_->itemText(0) != text) scope_->setItemText(0, text);
}

void SummaryPanel::showSummary(const summary::RunSummary& s, std::int64_t originUnixMs, const QString& heading) {
    // The plain text is kept for text() and copy(); the markup below goes to the label only.
    text_ = textOf(s, originUnixMs, heading);
    // The heading bold, each figure on a line of its own.
    QStringList lines = text_.split(QChar('\n'));
    // Escaping comes before the tags are added: a heading with < or & in it shows as written,
    // while the bold and line breaks still work.
    for (QString& l : lines) l = l.toHtmlEscaped();
    if (!lines.isEmpty()) lines.front() = QStringLiteral("<b>") + lines.front() + QStringLiteral("</b>");
    const QString html = lines.join(QStringLiteral("<br>"));
    if (label_->text() != html) label_->setText(html);
}

void SummaryPanel::copy() const { QApplication::clipboard()->setText(text_); }

}  // namespace pm48::chart
