/*
 * Builds a QDialog from a dialog template and routes its controls' events to virtual handlers.
 * Create sets the window flags, font and size from the template, then builds every control in
 * template order. Each control goes into placed_ with its radio-group number and, unless it is a
 * static control, into items_ by id with its signal connected. Clicks, combo choices and scroll
 * codes reach DispatchCommand or DispatchHScroll, which call OnCommand or OnHScroll; IDOK and
 * IDCANCEL that no override handles close the window. The item accessors find controls only after
 * Create has run.
 */
#include "ui/Dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "ui/ControlFactory.h"
#include "ui/DataExchange.h"
#include "ui/ScrollBar.h"

namespace lumet::ui {

using namespace resources;

Dialog::Dialog(int templateId, Host& host) : templateId_(templateId), host_(host) {}

Dialog::~Dialog() = default;

void Dialog::Create(int templateId, QWidget* parent) {
    // A second call returns at once and changes nothing, even with another template or parent.
    if (created_) {
        return;
    }
    created_ = true;
    const DialogTemplate& dialogTemplate = FindDialogTemplate(templateId);
    // A child template becomes a plain widget inside `parent`, with no window frame or caption of
    // its own.
    if (dialogTemplate.child) {
        setParent(parent, Qt::Widget);
    } else {
        // Title, system menu and close button, no minimise or maximise box.
        const Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // An appWindow template becomes a Qt::Window rather than a Qt::Dialog; DoModal checks the
        // same flag and runs it without exec.
        setParent(parent, (dialogTemplate.appWindow ? Qt::Window : Qt::Dialog) | frame);
        setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    }
    appWindow_ = dialogTemplate.appWindow;
    const QFont font = TemplateFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
    setFont(font);
    // The base units come from the same font that TemplateSize derives from the template, so the
    // control rectangles and the window size use one scale.
    units_ = BaseUnitsOf(font);
    if (dialogTemplate.child) {
        // Its holder gives a page its place.
        resize(TemplateSize(dialogTemplate));
    } else {
        // A top-level window keeps its template size and cannot be resized.
        setFixedSize(TemplateSize(dialogTemplate));
    }
    // The controls must exist before OnInitDialog, because its UpdateData(false) reaches them by
    // id.
    BuildControls(dialogTemplate);
    OnInitDialog();
}

int Dialog::DoModal() {
    // With no parent the window is top-level unless its template marks it as a child; if it was
    // already created, that window is reused.
    Create(templateId_, nullptr);
    if (!appWindow_) {
        return exec();
    }
    // The program's own window runs until it is closed, as a modal dialog
    // would, but is modal to nothing: a window manager keeps modal windows
    // off the task bar and out of the window switcher.
    QEventLoop loop;
    // finished is emitted by accept, reject or done, so any of them ends the local loop, and
    // result() returns the code that was set.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
}

void Dialog::BuildControls(const DialogTemplate& dialogTemplate) {
    // The count rises at every kGroup control, so controls before the first one share group 0. For
    // example, radio A (kGroup), radio B and check C (kGroup) get groups 1, 1 and 2.
    int group = 0;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        if (control.style & kGroup) {
            ++group;
        }
        QWidget* widget = CreateControl(control, units_, this);
        // The address of the template entry is kept, so RadioGroup can read its id and style
        // later.
        placed_.push_back({&control, widget, group});
        // Static controls are neither looked up nor connected. For a repeated id, emplace keeps
        // the first widget, but every widget with that id is still connected.
        if (control.id != kStaticId) {
            items_.emplace(control.id, widget);
            ConnectControl(control.id, widget);
        }
    }
}

void Dialog::ConnectControl(int id, QWidget* widget) {
    // The radio test must come first: a QRadioButton is also a QAbstractButton and would otherwise
    // get a plain click with no group clearing.
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        connect(radio, &QAbstractButton::clicked, this, [this, id, radio] {
            // The group is updated before the handler runs, so OnCommand already sees the new
            // check state.
            SelectRadio(radio);
            DispatchCommand(id, Notification::Clicked);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { DispatchCommand(id, Notification::Clicked); });
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // activated fires only when the user makes a choice, not on setCurrentIndex, so a data
        // exchange that shows values sends no command.
        connect(box, &QComboBox::activated, this,
                [this, id] { DispatchCommand(id, Notification::SelectionChanged); });
    } else if (auto* bar = qobject_cast<ScrollBar*>(widget)) {
        connect(bar, &ScrollBar::Scrolled, this,
                [this, id](int code, int position) { DispatchHScroll(code, position, id); });
    }
}

// An automatic radio button checks itself and clears the others of its group.
void Dialog::SelectRadio(QAbstractButton* clicked) {
    // An unknown button leaves the group at -1, which no control has, so nothing changes.
    int group = -1;
    for (const Placed& placed : placed_) {
        if (placed.widget == clicked) {
            group = placed.group;
        }
    }
    for (const Placed& placed : placed_) {
        if (auto* radio = qobject_cast<QRadioButton*>(placed.widget);
            radio != nullptr && placed.group == group) {
            // Every radio button with the same group number is cleared, and only the clicked one
            // is checked.
            radio->setChecked(radio == clicked);
        }
    }
}

void Dialog::DispatchCommand(int id, Notification notification) {
    // Returning true keeps IDOK and IDCANCEL from closing the window.
    if (OnCommand(id, notification)) {
        return;
    }
    if (id == IDOK) {
        accept();
    } else if (id == IDCANCEL) {
        reject();
    }
}

// An override that does not call this one shows no members.
bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

QWidget* Dialog::GetDlgItem(int id) const {
    // An unknown id gives nullptr; the text accessors then work with an empty string, and Item
    // returns null.
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

std::string Dialog::GetDlgItemText(int id) const {
    const QWidget* widget = GetDlgItem(id);
    QString text;
    // Only these five widget types carry text; any other type, or no widget, gives an empty
    // string.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
        text = box->currentText();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
    }
    return text.toStdString();
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* widget = GetDlgItem(id);
    const QString value = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // A combo box gets edit text, not a change of selection.
        box->setEditText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setEnabled(enable);
    }
}

void Dialog::ShowDlgItem(int id, bool show) {
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setVisible(show);
    }
}

std::vector<QAbstractButton*> Dialog::RadioGroup(int firstId) const {
    std::vector<QAbstractButton*> buttons;
    // If `firstId` is not found, the iterator starts at the end and the result is empty.
    auto it = std::find_if(placed_.begin(), placed_.end(),
                           [firstId](const Placed& p) { return p.control->id == firstId; });
    for (; it != placed_.end(); ++it) {
        // The first control is taken even when it starts a group. The scan stops at the next group
        // start only once a radio button has been collected. For example, radio 10 (kGroup), radio
        // 11 and check 12 (kGroup) give {10, 11}.
        if (!buttons.empty() && (it->control->style & kGroup)) {
            break;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(it->widget)) {
            buttons.push_back(radio);
        }
    }
    return buttons;
}

void Dialog::UpdateData(bool saveAndValidate) {
    // true copies the controls to the members; false shows the members in the controls.
    DataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
}

// A page has no menu of its own: a right click on it goes on to the window that holds it.
void Dialog::contextMenuEvent(QContextMenuEvent* event) {
    // An ignored event goes on to the parent widget.
    if (!isWindow()) {
        event->ignore();
        return;
    }
    QDialog::contextMenuEvent(event);
}

// A top-level dialog closes on Esc (cancel) and on Enter unless a push button has the
// focus (OK), as dialogs do; a page passes these keys on to the window that holds it.
void Dialog::keyPressEvent(QKeyEvent* event) {
    // QWidget's handler ignores the key, so it passes to the holder and QDialog's own Esc and
    // Enter handling is skipped.
    if (parentWidget() != nullptr && !isWindow()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            // Esc goes through DispatchCommand, so an OnCommand override can keep the window open.
            DispatchCommand(IDCANCEL, Notification::Clicked);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused push button is clicked, and through ConnectControl it sends its own id
            // instead of IDOK.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else {
                DispatchCommand(IDOK, Notification::Clicked);
            }
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace lumet::ui
