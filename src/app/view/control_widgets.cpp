// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/control_widgets.h"

#include "app/view/accessibility.h"
#include "app/view/design_font.h"

namespace pm48::app {

namespace {

// Builds a start-up label's widget and keeps it in step with the label. createLabelWidget() places
// the widget and hands it to applyLabel(), which can run again after a change and sets only what
// differs.
QString qt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

LabelWidget* createLabelWidget(const Label& label, QWidget* parent, const Twips& twips) {
    auto* w = new LabelWidget(parent);
    w->setObjectName(label.name());
    w->setGeometry(twips.rect(label.design));
    w->setFocusPolicy(Qt::NoFocus);
    // Comes after setGeometry(), as an auto-sized label's resize must replace the design's size.
    applyLabel(label, w);
    return w;
}

void applyLabel(const Label& c, LabelWidget* w) {
    QString caption = qt(c.caption());
    if (w->text() != caption) {
        w->setText(caption);
        if (c.autoSize) w->resize(w->oneLineExtent());
        // Inside the test, so a repeated call with the same caption announces nothing.
        announceCaption(w);
    }
    if (QFont f = designFont(c.font, c.underline()); w->font() != f) w->setFont(f);
    w->setTextColour(fromDesignColour(c.colour));
    if (w->toolTip() != qt(c.toolTip())) w->setToolTip(qt(c.toolTip()));
    w->setHidden(!c.visible() || (c.hiddenWhileEmpty && c.caption().empty()));
}

}  // namespace pm48::app
