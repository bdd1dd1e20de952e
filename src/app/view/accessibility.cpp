// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "app/view/key_widget.h"
#include "app/view/label_widget.h"
#include "app/view/panel_widget.h"
#include "app/view/view.h"

namespace pm48::app {

namespace {

// Gives screen readers names, values and actions for the window's widgets. Once
// installAccessibility() has registered factory(), Qt calls it when an interface is first asked
// for, and it picks the class by the widget's class name. The interfaces hold no texts of their
// own but read the widgets at each question, so they need no updating. Changes are told
// separately, by announceCaption() and by the callbacks announceReadings() gives the panel.
const std::map<std::string, const char*>& names() {
    static const std::map<std::string, const char*> table = {
        {"Label37", "port being tried"},
        {"lblPortAccess", "port access"},
        {"Image2", "Meter key"},
        {"Frame5", "Meter"},
    };
    return table;
}

// The name a widget of the window goes by: its own (set by whoever made it),
// else the one its control has here. Not set on the widgets themselves: that
// would start Qt's accessibility bridge, a connection to the session bus,
// before the window is first shown.
QString nameOf(const QWidget* w) {
    // The UTF-8 bytes are a temporary that lasts until the call returns, which is enough, as the
    // lookup keeps no pointer to them.
    return w->accessibleName().isEmpty() ? accessibleNameOf(w->objectName().toUtf8().constData()) : w->accessibleName();
}

// A label: its name says what it shows, its value is the caption.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    // Label37 with the caption "/dev/ttyUSB0" has the name "port being tried" and the caption as
    // value and description. A label without a name goes by its caption, and its description is
    // empty so that the caption is not read twice.
    QString text(QAccessible::Text t) const override {
        auto* label = static_cast<LabelWidget*>(widget());
        const QString name = nameOf(label);
        switch (t) {
        case QAccessible::Name:
            return name.isEmpty() ? label->text() : name;
        case QAccessible::Value:
            return label->text();
        case QAccessible::Description:
            // Read out with the name by tools that do not ask for a label's value.
            return name.isEmpty() ? QString() : label->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// A widget that goes by the name its control has here.
class NamedAccessible : public QAccessibleWidget {
public:
    NamedAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? nameOf(widget()) : QAccessibleWidget::text(t);
    }
};

// The key: a button whose press action is one click.
class KeyAccessible : public NamedAccessible {
public:
    explicit KeyAccessible(QWidget* w) : NamedAccessible(w, QAccessible::Button) {}
    // The press action comes first, ahead of those Qt offers for a widget.
    QStringList actionNames() const override { return QStringList{pressAction()} + NamedAccessible::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<KeyWidget*>(widget())->clickOnce();
        else
            NamedAccessible::doAction(action);
    }
};

// One reading of the panel: static text whose name is the reading's words.
class ReadingAccessible : public QAccessibleInterface {
public:
    ReadingAccessible(PanelWidget* panel, int index) : panel_(panel), index_(index) {}
    bool isValid() const override { return panel_; }
    // A reading has no QObject behind it, so Qt cannot find its interface by object;
    // PanelAccessible registers it by hand and keeps the id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return panel_ ? panel_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(panel_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!panel_ || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        const std::vector<FaceReading> rs = panel_->readings();
        // The panel may now have fewer readings than when this was made: index 5 of 4 readings
        // gives an empty text, and rect() an empty rectangle.
        return index_ < static_cast<int>(rs.size()) ? rs[static_cast<std::size_t>(index_)].text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!panel_) return {};
        const std::vector<FaceReading> rs = panel_->readings();
        return index_ < static_cast<int>(rs.size()) ? panel_->screenRectOf(rs[static_cast<std::size_t>(index_)])
                                                    : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!panel_ || !panel_->isVisible()) s.invisible = true;
        return s;
    }

private:
    QPointer<PanelWidget> panel_;
    int index_;
};

// The panel: its readings, then the key.
class PanelAccessible : public NamedAccessible {
public:
    explicit PanelAccessible(QWidget* w) : NamedAccessible(w, QAccessible::Grouping) {}
    ~PanelAccessible() override {
        // The readings were registered by child(), and no QObject's end would remove them from
        // Qt's cache.
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return readingCount() + (key() ? 1 : 0); }
    // Readings take the indexes from 0 and the key the one after: with 6 readings the key is child
    // 6. Other indexes give nullptr.
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        if (index < readingCount()) {
            // Made on demand and in order, so that the position in ids_ is the reading's index:
            // with 2 ids, asking for index 4 adds 2, 3 and 4. They are kept when the readings
            // become fewer, so an index keeps its interface.
            while (static_cast<int>(ids_.size()) <= index)
                ids_.push_back(QAccessible::registerAccessibleInterface(
                    new ReadingAccessible(panel(), static_cast<int>(ids_.size()))));
            return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
        }
        return index == readingCount() && key() ? QAccessible::queryAccessibleInterface(key()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Comparing pointers works because child() returns the same registered object each time.
        // The this-> is needed, as the parameter hides the method.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point and the rectangles are both in screen coordinates.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }

private:
    PanelWidget* panel() const { return static_cast<PanelWidget*>(widget()); }
    int readingCount() const { return static_cast<int>(panel()->readings().size()); }
    KeyWidget* key() const { return panel()->key(); }
    mutable std::vector<QAccessible::Id> ids_;
};

// The window: only the children that can be seen in it.
class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
    int childCount() const override { return static_cast<int>(seen().size()); }
    QAccessibleInterface* child(int index) const override {
        // The list is made anew at each call, so an index holds only until a widget comes into or
        // goes out of sight.
        const std::vector<QWidget*> s = seen();
        return index >= 0 && index < static_cast<int>(s.size())
                   ? QAccessible::queryAccessibleInterface(s[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> s = seen();
        // Compared by widget, not by interface. A child without an object, such as a reading,
        // gives -1.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (child && child->object() == s[i]) return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<QWidget*> seen() const {
        auto* view = static_cast<View*>(widget());
        std::vector<QWidget*> out;
        for (QObject* o : view->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Dialogs and message boxes are children of the view too, but windows of their own,
            // and are left out.
            if (w && !w->isWindow() && view->inSight(w)) out.push_back(w);
        }
        return out;
    }
};

// Qt asks with the widget's class name and, after a nullptr, with its base classes in turn, so
// widgets not listed here get Qt's own interface. The match on the name is what makes the static
// casts in the classes above valid.
QAccessibleInterface* factory(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (key == QLatin1String(LabelWidget::staticMetaObject.className())) return new LabelAccessible(w);
    if (key == QLatin1String(KeyWidget::staticMetaObject.className())) return new KeyAccessible(w);
    if (key == QLatin1String(PanelWidget::staticMetaObject.className())) return new PanelAccessible(w);
    if (key == QLatin1String(View::staticMetaObject.className())) return new ViewAccessible(w);
    return nullptr;
}

}  // namespace

// Empty for a control not in the table, which nameOf() passes on as having no name.
QString accessibleNameOf(const char* control) {
    auto it = names().find(control);
    return it == names().end() ? QString() : QString::fromUtf8(it->second);
}

void announceCaption(QWidget* label) {
    // Nobody reads a window not yet shown; asking would start the bridge.
    if (!label->window()->isVisible() || !QAccessible::isActive()) return;
    // Sent as a change of value, since LabelAccessible gives the caption as the value. The label
    // must be a LabelWidget.
    QAccessibleValueChangeEvent event(label, static_cast<LabelWidget*>(label)->text());
    QAccessible::updateAccessibility(&event);
}

void announceReadings(PanelWidget* panel) {
    // The callback is kept by the panel and must not rely on a bare pointer.
    QPointer<PanelWidget> p(panel);
    panel->setReadingTold(
        [p](int index) {
            if (!p) return;
            // The panel's readings come before its key, so a reading's index is also its child
            // index.
            QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(p.data())->child(index);
            if (!reading) return;
            // A reading's text is its name, hence NameChanged and not a value change.
            QAccessibleEvent event(reading, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        },
        [] { return QAccessible::isActive(); });
}

// Call before the widgets' interfaces are first asked for: Qt keeps an interface once made, so an
// earlier one would stay Qt's own. Further calls do nothing.
void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    QAccessible::installFactory(factory);
    installed = true;
}

}  // namespace pm48::app
