#pragma once

#include <QTranslator>

namespace lumet {

// Qt's own texts (the buttons of message boxes, "Show Details...", the edit
// menus) in Chinese, like the rest of the program, whatever the desktop's
// language. Returns the installed translator, owned by the application, or
// null when Qt's Chinese translation is not installed.
QTranslator* InstallQtChineseTranslation();

}  // namespace lumet
