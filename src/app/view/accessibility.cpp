// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <map>
#include <string>

#include "app/view/key_widget.h"
#include "app/view/label_widget.h"

namespace pm48::app {

namespace {

const std::map<std::string, const char*>& names() {
    static const std::map<std::string, const char*> table = {
        {"Label8", "voltage"},
        {"Label7", "voltage unit"},
        {"Label10", "current"},
        {"Label25", "current prefix"},
        {"Label11", "current unit"},
        {"Label12", "power"},
        {"Label26", "power prefix"},
        {"Label13", "power unit"},
        {"Label14", "fourth figure"},
        {"Label15", "fourth figure unit, first letter"},
        {"Label16", "fourth figure unit, second letter"},
        {"Label17", "temperature"},
        {"Label18", "ampere-hours"},
        {"Label19", "watt-hours"},
        {"Label20", "clock, hours"},
        {"Label27", "clock, colon"},
        {"Label28", "clock, minutes"},
        {"Label21", "on/off"},
        {"Label22", "mode"},
        {"Label32", "first setting, digit 1"},
        {"Label23", "first setting, digit 2"},
        {"Label29", "first setting, digit 3"},
        {"Label30", "first setting, point"},
        {"Label31", "first setting, digit 4"},
        {"Label24", "second setting, digit 1"},
        {"Label33", "second setting, digit 2"},
        {"Label34", "second setting, digit 3"},
        {"Label35", "second setting, point"},
        {"Label36", "second setting, digit 4"},
        {"Label37", "port being tried"},
        {"lblPortAccess", "port access"},
        {"Image2", "Meter key"},
        {"Image3", "link up: data arriving"},
        {"Image4", "link down: no data"},
        {"Image1", "meter panel"},
    };
    return table;
}

// A label: its name says what it shows, its value is the caption.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* label = static_cast<LabelWidget*>(widget());
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value:
            return label->text();
        case QAccessible::Description:
            // Read out with the name by tools that do not ask for a label's value.
            return label->accessibleName().isEmpty() ? QString() : label->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// The key: a button whose press action is one click.
class KeyAccessible : public QAccessibleWidget {
public:
    explicit KeyAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<KeyWidget*>(widget())->clickOnce();
        else QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (key == QLatin1String(LabelWidget::staticMetaObject.className())) return new LabelAccessible(w);
    if (key == QLatin1String(KeyWidget::staticMetaObject.className())) return new KeyAccessible(w);
    return nullptr;
}

}  // namespace

QString accessibleNameOf(const char* control) {
    auto it = names().find(control);
    return it == names().end() ? QString() : QString::fromUtf8(it->second);
}

void announceCaption(QWidget* label) {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(label, static_cast<LabelWidget*>(label)->text());
    QAccessible::updateAccessibility(&event);
}

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    QAccessible::installFactory(factory);
    installed = true;
}

}  // namespace pm48::app
