#pragma once

#include <QLocale>

namespace GeneralModule {

// Installs the program's translation for the locale (LANGUAGE, LC_MESSAGES, LANG by default) and Qt's own one
// for its dialogs; a language without a translation keeps the English texts. The translators belong to the
// application object, which must exist.
void installTranslations(const QLocale &locale = QLocale());

} // namespace GeneralModule
