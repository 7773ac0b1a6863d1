#pragma once

// cTranslations.h: the languages the editor is offered in and the loading of their catalogues,
// the editor's own from the program folder and Qt's for its standard dialogs.

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

namespace velmora {

// The language chosen in the settings; System follows the desktop's locale.
enum class TLanguage { System, English, German };

// The languages offered, in the order a choice lists them.
inline constexpr TLanguage kLanguages[] = {TLanguage::System, TLanguage::English,
                                           TLanguage::German};

// The name the settings keep ("system", "en", "de") and back; an unknown name is System.
QString LanguageKey(TLanguage language);
TLanguage LanguageOfKey(const QString& key);

// The two-letter code of the catalogue to load: the system locale's for System.
QString LanguageCode(TLanguage language, const QLocale& system);

// Installs into the running application the editor's catalogue for the code, from
// <programFolder>/translations, and Qt's own from Qt's folder. English, the source language,
// needs neither, nor does a code without a catalogue. Each catalogue found stays installed while
// its translator lives.
std::vector<std::unique_ptr<QTranslator>> InstallTranslations(const QString& code,
                                                              const QString& programFolder);

}  // namespace velmora
