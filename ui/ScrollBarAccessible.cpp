/*
 * Exposes ScrollBar widgets to Qt's accessibility layer as scroll bars that have a value and
 * increase and decrease actions. A factory, registered once with QAccessible, wraps each ScrollBar
 * in an AccessibleScrollBar. That wrapper reads the value and range straight from the bar, sends
 * value writes through DragTo, and turns both actions into line steps.
 */
#include "ui/ScrollBarAccessible.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "ui/ScrollBar.h"

namespace lumet::ui {

namespace {

class AccessibleScrollBar final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleScrollBar(ScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    // Qt asks for each interface by type. Returning this object for the value type lets tools read
    // and set the position; every other type goes to the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override { Bar()->DragTo(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

    QStringList actionNames() const override {
        // The two actions are added after whatever the base widget already offers, and doAction
        // handles those two itself.
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& action) override {
        if (action == QAccessibleActionInterface::increaseAction()) {
            Bar()->Step(SB_LINERIGHT);
        } else if (action == QAccessibleActionInterface::decreaseAction()) {
            Bar()->Step(SB_LINELEFT);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    // The cast holds because the constructor accepts only a ScrollBar.
    ScrollBar* Bar() const { return static_cast<ScrollBar*>(widget()); }
};

QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    auto* bar = qobject_cast<ScrollBar*>(object);
    // Qt offers objects to each installed factory. Returning nullptr for anything that isn't a
    // ScrollBar leaves them to other factories or to Qt's defaults.
    if (bar == nullptr || className != QLatin1String(ScrollBar::staticMetaObject.className())) {
        return nullptr;
    }
    return new AccessibleScrollBar(bar);
}

}  // namespace

void InstallScrollBarAccessibility() {
    // The function-local static runs the lambda only once, so repeated calls never register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateAccessible);
        return true;
    }();
    // Only silences the unused-variable warning.
    static_cast<void>(installed);
}

}  // namespace lumet::ui
