/*
 * Turns a language choice into installed Qt translators: a key becomes a TLanguage, LanguageCode
 * makes that a code, and InstallTranslations loads the catalogues for it. The caller owns the
 * returned translators and must keep them alive, since destroying one removes it from the
 * application.
 */
#include "platform/cTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace velmora {

namespace {

const QString kEnglish = QStringLiteral("en");
const QString kGerman = QStringLiteral("de");

// The catalogue "<name>_<code>.qm" of the folder, installed; none when there is no such file.
void InstallCatalogue(const QString& name, const QString& code, const QString& folder,
                      std::vector<std::unique_ptr<QTranslator>>& installed) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name + QLatin1Char('_') + code, folder)) return;
  QCoreApplication::installTranslator(translator.get());
  // The translator keeps its address when the vector grows or moves, so Qt's pointer stays valid.
  installed.push_back(std::move(translator));
}

}  // namespace

QString LanguageKey(TLanguage language) {
  switch (language) {
    case TLanguage::English:
      return kEnglish;
    case TLanguage::German:
      return kGerman;
    case TLanguage::System:
      break;
  }
  return QStringLiteral("system");
}

TLanguage LanguageOfKey(const QString& key) {
  for (const TLanguage language : kLanguages) {
    if (LanguageKey(language) == key) return language;
  }
  // An unknown or empty key means System.
  return TLanguage::System;
}

QString LanguageCode(TLanguage language, const QLocale& system) {
  if (language != TLanguage::System) return LanguageKey(language);
  return QLocale::languageToCode(system.language(), QLocale::ISO639Part1);
}

std::vector<std::unique_ptr<QTranslator>> InstallTranslations(const QString& code,
                                                              const QString& programFolder) {
  std::vector<std::unique_ptr<QTranslator>> installed;
  // A system language without a two-letter code gives an empty code and, like English, installs
  // nothing.
  if (code.isEmpty() || code == kEnglish) return installed;
  InstallCatalogue(QStringLiteral("velmora"), code,
                   QDir(programFolder).filePath(QStringLiteral("translations")), installed);
  // For "de" this loads qtbase_de.qm, even if velmora_de.qm was missing.
  InstallCatalogue(QStringLiteral("qtbase"), code,
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath), installed);
  return installed;
}

}  // namespace velmora
