#pragma once

#include <cstdint>

namespace lumet::ui {

class Dialog;

// One pass of a dialog's data exchange: members to controls (showing) or
// controls to members (saving). Text that is not a number leaves its member
// as it was.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    // Binds a control object to its control: any type with a WidgetType and Attach.
    template <class ControlObject>
    void Control(int id, ControlObject& object);

    void Text(int id, std::int32_t& value);  // "%d"
    void Text(int id, std::int16_t& value);  // "%hd"
    // Check state 0, 1 or 2; a member outside 0..2 is shown, and becomes, 0.
    void Check(int id, std::int32_t& value);
    // Selected index of a combo box, -1 for none.
    void ComboIndex(int id, std::int32_t& value);
    // Index of the checked button in the radio group that starts at `firstId`, -1 for none.
    void Radio(int firstId, std::int32_t& value);

private:
    Dialog& dialog_;
    bool saving_;
};

}  // namespace lumet::ui

#include "ui/Dialog.h"

namespace lumet::ui {

template <class ControlObject>
void DataExchange::Control(int id, ControlObject& object) {
    object.Attach(dialog_.template Item<typename ControlObject::WidgetType>(id));
}

}  // namespace lumet::ui
