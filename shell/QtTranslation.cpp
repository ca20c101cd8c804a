/*
 * Loads Qt's Chinese translation from Qt's own translations folder and installs it; if loading or
 * installing fails, the translator is deleted and null returned.
 */
#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lumet {

QTranslator* InstallQtChineseTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace lumet
