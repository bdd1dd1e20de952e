// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/view/accessibility.h"
#include "app/view/design_font.h"
#include "app/view/key_widget.h"
#include "app/view/label_widget.h"
#include "app/view/picture_widget.h"

namespace pm48::app {

namespace {

QString qt(const std::string& s) { return QString::fromStdString(s); }

// The panel that mirrors the meter: no caption, no border, dark behind its
// background picture.
constexpr std::uint32_t kPanelColour = 0x00201A16;

void setFontIfDifferent(QWidget* w, const QFont& f) {
    if (w->font() != f) w->setFont(f);
}

void applyLabel(const Label& c, LabelWidget* w) {
    QString caption = qt(c.caption());
    if (w->text() != caption) {
        w->setText(caption);
        if (c.autoSize) w->resize(w->oneLineExtent());
        announceCaption(w);
    }
    setFontIfDifferent(w, designFont(c.font, c.underline()));
    w->setTextColour(fromDesignColour(c.colour));
    if (w->toolTip() != qt(c.toolTip())) w->setToolTip(qt(c.toolTip()));
    w->setHidden(!c.visible() || (c.hiddenWhileEmpty && c.caption().empty()));
}

void applyTextBox(const TextBox& c, QWidget* w) {
    QString text = qt(c.text());
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (line->text() != text) {
            QSignalBlocker block(line);
            line->setText(text);
        }
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        if (box->toPlainText() != text) {
            QSignalBlocker block(box);
            box->setPlainText(text);
        }
    }
}

void applyComboBox(const ComboBox& c, QComboBox* w) {
    QSignalBlocker block(w);
    const auto& list = c.list();
    bool same = w->count() == static_cast<int>(list.size());
    for (int i = 0; same && i < w->count(); ++i) same = w->itemText(i) == qt(list[static_cast<std::size_t>(i)]);
    if (!same) {
        w->clear();
        for (const std::string& item : list) w->addItem(qt(item));
    }
    if (w->currentText() != qt(c.text())) w->setEditText(qt(c.text()));
}

void applyFrame(const Frame& c, QWidget* w, const Twips& twips) {
    if (auto* box = qobject_cast<QGroupBox*>(w); box && box->title() != qt(c.caption())) box->setTitle(qt(c.caption()));
    w->move(twips.point(c.left(), c.top()));
    w->setHidden(!c.visible());
}

void applyImage(const Image& c, QWidget* w, const Twips& twips) {
    w->move(twips.point(c.left(), c.top()));
    w->setHidden(!c.visible());
}

QWidget* create(Control& control, QWidget* parent) {
    switch (control.kind()) {
    case ControlKind::Label:
        return new LabelWidget(parent);
    case ControlKind::TextBox: {
        auto& c = static_cast<TextBox&>(control);
        if (c.multiLine) {
            auto* w = new QPlainTextEdit(parent);
            w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w->setReadOnly(c.readOnly);
            QObject::connect(w, &QPlainTextEdit::textChanged, w, [&c, w] { c.setText(w->toPlainText().toStdString()); });
            return w;
        }
        auto* w = new QLineEdit(parent);
        w->setReadOnly(c.readOnly);
        QObject::connect(w, &QLineEdit::textEdited, w, [&c](const QString& t) { c.setText(t.toStdString()); });
        return w;
    }
    case ControlKind::ComboBox: {
        auto& c = static_cast<ComboBox&>(control);
        auto* w = new QComboBox(parent);
        w->setEditable(true);
        w->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(w, &QComboBox::editTextChanged, w, [&c](const QString& t) { c.setText(t.toStdString()); });
        return w;
    }
    case ControlKind::CheckBox: {
        auto& c = static_cast<CheckBox&>(control);
        auto* w = new QCheckBox(qt(c.caption), parent);
        QObject::connect(w, &QCheckBox::clicked, w, [&c](bool on) { c.setValue(on ? 1 : 0); });
        return w;
    }
    case ControlKind::Button: {
        auto& c = static_cast<Button&>(control);
        auto* w = new QPushButton(qt(c.caption), parent);
        w->setEnabled(c.enabled);
        QObject::connect(w, &QPushButton::clicked, w, [&c] { c.click(); });
        return w;
    }
    case ControlKind::Frame: {
        auto& c = static_cast<Frame&>(control);
        if (c.caption().empty()) {
            auto* w = new QWidget(parent);
            QPalette p = w->palette();
            p.setColor(QPalette::Window, fromDesignColour(kPanelColour));
            w->setPalette(p);
            w->setAutoFillBackground(true);
            return w;
        }
        auto* w = new QGroupBox(parent);
        w->setAutoFillBackground(true);
        return w;
    }
    case ControlKind::Image: {
        auto& c = static_cast<Image&>(control);
        if (c.pressable) return new KeyWidget(c, parent);
        auto* w = new PictureWidget(qt(c.picture), c.stretch, parent);
        // The background covers its whole control.
        w->setOpaque(!c.stretch);
        return w;
    }
    case ControlKind::Timer:
        break;
    }
    return nullptr;
}

}  // namespace

QWidget* createControlWidget(Control& control, QWidget* parent, const Twips& twips) {
    QWidget* w = create(control, parent);
    if (!w) return nullptr;
    w->setObjectName(control.name());
    w->setGeometry(twips.rect(control.design));
    w->setFont(designFont(control.font));
    if (!control.takesFocus) w->setFocusPolicy(Qt::NoFocus);
    if (QString name = accessibleNameOf(control.name()); !name.isEmpty()) w->setAccessibleName(name);
    applyControl(control, w, twips);
    return w;
}

void applyControl(const Control& control, QWidget* widget, const Twips& twips) {
    switch (control.kind()) {
    case ControlKind::Label:
        applyLabel(static_cast<const Label&>(control), static_cast<LabelWidget*>(widget));
        break;
    case ControlKind::TextBox:
        applyTextBox(static_cast<const TextBox&>(control), widget);
        break;
    case ControlKind::ComboBox:
        applyComboBox(static_cast<const ComboBox&>(control), static_cast<QComboBox*>(widget));
        break;
    case ControlKind::CheckBox: {
        auto* box = static_cast<QCheckBox*>(widget);
        QSignalBlocker block(box);
        box->setChecked(static_cast<const CheckBox&>(control).value() == 1);
        break;
    }
    case ControlKind::Button:
        widget->setEnabled(static_cast<const Button&>(control).enabled);
        break;
    case ControlKind::Frame:
        applyFrame(static_cast<const Frame&>(control), widget, twips);
        break;
    case ControlKind::Image:
        applyImage(static_cast<const Image&>(control), widget, twips);
        break;
    case ControlKind::Timer:
        break;
    }
}

}  // namespace pm48::app
