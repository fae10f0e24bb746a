// Qt's own texts (the file and folder dialogs' buttons, the standard message boxes) in the
// user's language, from the translations the system's Qt installed.
#pragma once

#include <QLocale>

namespace pelorin::browser::qt {

// Loads Qt's translation for `locale` ("qtbase_zh_CN" and the like) from Qt's translations
// folder and installs it in the application. False when there is none for that language
// (Qt's texts stay English).
bool InstallQtTranslations(const QLocale& locale = QLocale());

}  // namespace pelorin::browser::qt
