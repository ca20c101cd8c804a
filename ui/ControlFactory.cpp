/*
 * Turns one dialog-template control into a Qt widget: CreateWidget picks and sets up the widget
 * class for the control's kind and style bits, and CreateControl places it at the template
 * rectangle converted to pixels by the given base units, then applies the disabled, hidden and
 * tab-stop bits. A kind the switch does not name falls through to a plain QWidget, so every
 * template control yields a widget.
 */
#include "ui/ControlFactory.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "resources/Icons.h"
#include "ui/ComboBox.h"
#include "ui/ScrollBar.h"
#include "ui/TabControl.h"

namespace lumet::ui {

using namespace resources;

namespace {

QWidget* CreateWidget(const ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromStdString(control.text);
    const bool centered = (control.style & kCenter) != 0;
    switch (control.kind) {
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text, parent);
            box->setAlignment(centered ? Qt::AlignHCenter : Qt::AlignLeft);
            return box;
        }
        case ControlKind::Static:
        case ControlKind::StaticIcon: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            // Icons are always centred; a text label is centred only with the center style.
            const bool middle = centered || control.kind == ControlKind::StaticIcon;
            label->setAlignment((middle ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
            // For an icon control the text holds the icon number, read as decimal; the label shows
            // that icon at 32 pixels in place of the text.
            if (control.kind == ControlKind::StaticIcon && !control.text.empty()) {
                label->setText({});
                label->setPixmap(FindIcon(std::stoi(control.text)).pixmap(32));
            }
            return label;
        }
        case ControlKind::VerticalLine: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, parent);
            edit->setReadOnly((control.style & kReadOnly) != 0);
            edit->setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            // Without the border style the edit has no frame.
            edit->setFrame((control.style & kBorder) != 0);
            return edit;
        }
        case ControlKind::ComboBox:
            return new ComboBox(parent);
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            // Sorting stays off so entries keep the index they were inserted at.
            list->setSortingEnabled(false);
            list->setFrameShape((control.style & kBorder) != 0 ? QFrame::StyledPanel
                                                               : QFrame::NoFrame);
            return list;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(text, parent);
            // Auto-default is off so that only a DefaultPushButton is the dialog's default, not
            // whichever button has focus.
            button->setAutoDefault(false);
            button->setDefault(control.kind == ControlKind::DefaultPushButton);
            return button;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent);
            // The dialog keeps each template group exclusive itself (see Dialog).
            radio->setAutoExclusive(false);
            return radio;
        }
        case ControlKind::HorizontalScrollBar:
            return new ScrollBar(parent);
        case ControlKind::TabControl:
            return new TabControl(parent);
    }
    // Reached only for a kind value outside the cases above.
    return new QWidget(parent);
}

}  // namespace

QWidget* CreateControl(const ControlTemplate& control, BaseUnits units, QWidget* parent) {
    QWidget* widget = CreateWidget(control, parent);
    // The template rectangle is in dialog units; ToPixels scales it by the base units.
    widget->setGeometry(ToPixels(control.rect, units));
    if (control.style & kDisabled) {
        widget->setEnabled(false);
    }
    if (control.style & kHidden) {
        widget->setHidden(true);
    }
    // Focus policy is set for buttons alone: with a tab stop they take focus by Tab and by click,
    // otherwise by click only.
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
        widget->setFocusPolicy((control.style & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    return widget;
}

}  // namespace lumet::ui
