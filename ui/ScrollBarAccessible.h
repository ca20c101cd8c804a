#pragma once

namespace lumet::ui {

// Makes assistive tools reach the program's scroll bars through their scroll
// codes: an increase or decrease is a line step, a value set is a thumb drag.
// Safe to call more than once.
void InstallScrollBarAccessibility();

}  // namespace lumet::ui
