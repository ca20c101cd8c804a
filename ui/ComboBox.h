#pragma once

#include <QComboBox>

namespace lumet::ui {

// A drop-down list with an editable field, as the templates have it. Entries
// come only from the program, by index. What the operator types selects the
// first entry that begins with it, ignoring case, and no entry at all when
// none does, so that a command never acts on an entry the field does not show.
class ComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);

private:
    void SelectTyped(const QString& text);
};

}  // namespace lumet::ui
