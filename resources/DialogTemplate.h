#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumet::resources {

// Control number of statics that are never addressed.
inline constexpr int kStaticId = -1;
// Command numbers a dialog itself understands: OK and Cancel close it.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

enum class ControlKind {
    GroupBox,
    Static,
    StaticIcon,    // its text, when not empty, is the number of its icon
    VerticalLine,  // an etched separator
    Edit,
    ComboBox,  // drop-down with an editable field
    ListBox,
    PushButton,
    DefaultPushButton,
    CheckBox,     // automatic
    RadioButton,  // automatic
    HorizontalScrollBar,
    TabControl,
};

// Style bits that matter on this platform.
enum Style : std::uint32_t {
    kGroup = 1u << 0,  // starts a radio group
    kTabStop = 1u << 1,
    kDisabled = 1u << 2,
    kHidden = 1u << 3,
    kCenter = 1u << 4,
    kReadOnly = 1u << 5,
    kBorder = 1u << 6,
    kSort = 1u << 7,
    kVerticalScroll = 1u << 8,
    kNotify = 1u << 9,
    kNoPrefix = 1u << 10,
};

// Position and size in dialog units.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    std::string text{};
    DialogRect rect{};
    std::uint32_t style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption{};
    int width = 0;  // dialog units
    int height = 0;
    std::string fontFace{};
    int pointSize = 0;
    bool child = false;  // a page inside another window, without frame or caption
    std::vector<ControlTemplate> controls{};
    // A window of the program's own, with its button on the task bar (the
    // main window); other top-level dialogs belong to the window that runs them.
    bool appWindow = false;
};

// The templates the program is built from, by number.
const DialogTemplate& FindDialogTemplate(int id);

}  // namespace lumet::resources
