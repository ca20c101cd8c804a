#include "ui/ComboBox.h"

#include <QLineEdit>

namespace lumet::ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The list control it stands for does not complete what is typed.
    setCompleter(nullptr);
    setCurrentIndex(-1);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::SelectTyped);
    // A chosen entry shows from its beginning, however narrow the field.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { lineEdit()->home(false); });
}

void ComboBox::SelectTyped(const QString& text) {
    int index = -1;
    for (int i = 0; i < count() && !text.isEmpty(); ++i) {
        if (itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            index = i;
            break;
        }
    }
    // Selecting an entry puts its text in the field; the operator's typing stays.
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(index);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}

}  // namespace lumet::ui
