// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test's summary beside the chart: of the whole run (or recording) or of
// the span shown, as the owner of a battery test reads it, with a button that
// copies it as text. textOf() is the same text for the exports.
#include <QWidget>
#include <cstdint>

#include "summary/run_summary.h"

class QComboBox;
class QLabel;

namespace pm48::chart {

class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    enum class Scope { Run, Span };
    explicit SummaryPanel(QWidget* parent = nullptr);

    // The summary as lines of text under a heading; originUnixMs: the Unix
    // ms at the summary's time 0.
    static QString textOf(const summary::RunSummary& s, std::int64_t originUnixMs, const QString& heading);

    Scope scope() const;
    QSize sizeHint() const override;
    void setScope(Scope s);
    // Shows this summary; heading names what it is of.
    void showSummary(const summary::RunSummary& s, std::int64_t originUnixMs, const QString& heading);
    QString text() const { return text_; }
    // Says what "the whole run" is: a recording's or the live readings'.
    void setRecording(bool recording);
    void copy() const;

signals:
    void scopeChanged();

private:
    static constexpr int kWidth = 270;
    static QString sourceText(summary::Source s);

    QComboBox* scope_;
    QLabel* label_;
    QString text_;
};

}  // namespace pm48::chart
