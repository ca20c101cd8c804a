#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resources/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/Host.h"

namespace lumet::ui {

class DataExchange;

enum class Notification { Clicked, SelectionChanged };

// A window built from a dialog template: its controls are reached by
// control number, commands and scroll notifications are routed to the
// virtual handlers, members are bound to controls by DoDataExchange, and
// timers and waits go through the host.
class Dialog : public QDialog {
public:
    Dialog(int templateId, Host& host);
    ~Dialog() override;

    // Builds the window from a template, as a page inside `parent` or, with
    // no parent, as a top-level window; then runs OnInitDialog. Once only.
    void Create(int templateId, QWidget* parent);
    bool IsCreated() const { return created_; }
    // Creates the window from its own template if needed and runs it modally.
    int DoModal();

    QWidget* GetDlgItem(int id) const;
    template <class Widget>
    Widget* Item(int id) const {
        return qobject_cast<Widget*>(GetDlgItem(id));
    }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    // The radio buttons from `firstId` up to the next control that starts a group.
    std::vector<QAbstractButton*> RadioGroup(int firstId) const;

    // Refreshes the members from the controls (true) or shows them (false).
    void UpdateData(bool saveAndValidate = true);
    void SetTimer(int id, std::chrono::milliseconds period) { host_.SetTimer(*this, id, period); }
    void KillTimer(int id) { host_.KillTimer(*this, id); }
    // Delivers a window message synchronously.
    std::intptr_t SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        return OnMessage(message, wParam, lParam);
    }

    // Entry points for the host and the controls.
    void DispatchTimer(int id) { OnTimer(id); }
    void DispatchCommand(int id, Notification notification);
    void DispatchHScroll(int code, int position, int barId) { OnHScroll(code, position, barId); }

    Host& GetHost() const { return host_; }

protected:
    virtual void DoDataExchange(DataExchange&) {}
    // Shows the fields once; returns whether the system sets the focus.
    virtual bool OnInitDialog();
    // Returns whether the command was handled; IDOK and IDCANCEL then close the window.
    virtual bool OnCommand(int /*id*/, Notification) { return false; }
    virtual void OnHScroll(int /*code*/, int /*position*/, int /*barId*/) {}
    virtual void OnTimer(int /*id*/) {}
    virtual std::intptr_t OnMessage(unsigned, std::uintptr_t, std::intptr_t) { return 0; }

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls(const resources::DialogTemplate& dialogTemplate);
    void ConnectControl(int id, QWidget* widget);
    void SelectRadio(QAbstractButton* clicked);

    int templateId_;
    Host& host_;
    bool created_ = false;
    bool appWindow_ = false;
    BaseUnits units_;
    std::map<int, QWidget*> items_;
    // Every control in template order, with the radio group it belongs to.
    struct Placed {
        const resources::ControlTemplate* control;
        QWidget* widget;
        int group;
    };
    std::vector<Placed> placed_;
};

}  // namespace lumet::ui
