/*
 * Moves values between a dialog's controls and variables in the direction set by saving_: loading
 * writes each variable into its control, saving reads the control back into the variable. Each
 * method finds its control by number; a checkbox or combo box that is not found leaves the
 * variable untouched.
 */
#include "ui/DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <limits>

namespace lumet::ui {

namespace {

template <class Integer>
void ExchangeText(Dialog& dialog, bool saving, int id, Integer& value) {
    if (!saving) {
        dialog.SetDlgItemText(id, std::to_string(value));
        return;
    }
    bool ok = false;
    // Saving keeps the old value when the trimmed text is not a whole number or lies outside
    // Integer: for an int16 field, " 12 " gives 12 and "40000" leaves the value as it was.
    const long long parsed =
        QString::fromStdString(dialog.GetDlgItemText(id)).trimmed().toLongLong(&ok);
    if (ok && parsed >= std::numeric_limits<Integer>::min() &&
        parsed <= std::numeric_limits<Integer>::max()) {
        value = static_cast<Integer>(parsed);
    }
}

}  // namespace

void DataExchange::Text(int id, std::int32_t& value) {
    ExchangeText(dialog_, saving_, id, value);
}

void DataExchange::Text(int id, std::int16_t& value) {
    ExchangeText(dialog_, saving_, id, value);
}

void DataExchange::Check(int id, std::int32_t& value) {
    auto* box = dialog_.Item<QCheckBox>(id);
    if (box == nullptr) {
        return;
    }
    // 0 unchecked, 1 checked, 2 indeterminate.
    if (saving_) {
        const Qt::CheckState state = box->checkState();
        value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    // Loading also rewrites an out-of-range variable to 0, so the box and the variable agree.
    if (value < 0 || value > 2) {
        value = 0;
    }
    box->setCheckState(value == 1   ? Qt::Checked
                       : value == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

void DataExchange::ComboIndex(int id, std::int32_t& value) {
    auto* box = dialog_.Item<QComboBox>(id);
    if (box == nullptr) {
        return;
    }
    if (saving_) {
        // No selection saves as -1.
        value = box->currentIndex();
    } else {
        box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
    }
}

void DataExchange::Radio(int firstId, std::int32_t& value) {
    const std::vector<QAbstractButton*> group = dialog_.RadioGroup(firstId);
    if (saving_) {
        // With no button checked the saved value stays -1; with several, the last checked in group
        // order wins.
        value = -1;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (saving_) {
            if (group[i]->isChecked()) {
                value = index;
            }
        } else {
            // Loading checks at most the one button at index value and clears the rest; a value
            // outside the group clears them all.
            group[i]->setChecked(index == value);
        }
    }
}

}  // namespace lumet::ui
