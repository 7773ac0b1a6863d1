// The editor in another language: the catalogues built beside the program, loaded into the real
// main window, and the Language option that chooses them for the next start.

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "UiTestSupport.h"
#include "app/LanguageDlg.h"
#include "app/cSettings.h"
#include "platform/cTranslations.h"

namespace velmora::test {

namespace {

// The letter after the one "&" of a caption, lower case; none when it has no accelerator.
QChar AcceleratorOf(const QString& caption) {
  const QString text = QString(caption).remove(QStringLiteral("&&"));
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  return at < 0 || at + 1 >= text.size() ? QChar() : text[at + 1].toLower();
}

// Every item of the menu that shares its accelerator with another, as "menu: item / item".
QStringList AcceleratorClashes(const QString& menu, const QList<QAction*>& items) {
  QStringList clashes;
  std::map<QChar, QString> taken;
  for (const QAction* action : items) {
    const QChar key = AcceleratorOf(action->text());
    if (key.isNull()) continue;
    const auto [held, fresh] = taken.emplace(key, action->text());
    if (!fresh) clashes << menu + QStringLiteral(": ") + held->second + " / " + action->text();
  }
  return clashes;
}

}  // namespace

using Translations = MainWindow;

TEST_F(Translations, TheGermanWindowIsTranslatedAndNoMenuSharesAnAccelerator) {
  const auto translators = InstallTranslations(QStringLiteral("de"), VELMORA_PROGRAM_FOLDER);
  ASSERT_EQ(translators.size(), 2u) << "the editor's catalogue and Qt's own";
  Start();
  QStringList titles;
  for (const QAction* action : form->menuBar()->actions())
    titles << action->text();
  EXPECT_EQ(titles,
            (QStringList{"&Datei", "&Bearbeiten", "&Schaltung", "&Ansicht", "E&xtras", "&Hilfe"}));
  EXPECT_EQ(Item("OptionsLanguage")->text(), QStringLiteral("&Sprache..."));
  EXPECT_EQ(Item("PopEditMemory")->text(), QStringLiteral("&Speicherinhalt bearbeiten..."));
  // The menu bar and every menu of every window: the main window's with the device menus, and
  // those of the tool windows.
  QStringList clashes = AcceleratorClashes(QStringLiteral("menu bar"), form->menuBar()->actions());
  int menus = 0;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
      clashes << AcceleratorClashes(menu->title(), menu->actions());
      ++menus;
    }
  }
  EXPECT_GT(menus, 20);
  EXPECT_EQ(clashes, QStringList());
}

TEST_F(Translations, WithoutACatalogueTheEnglishTextsStay) {
  EXPECT_TRUE(InstallTranslations(QStringLiteral("en"), VELMORA_PROGRAM_FOLDER).empty());
  EXPECT_TRUE(InstallTranslations(QStringLiteral("xx"), VELMORA_PROGRAM_FOLDER).empty());
  Start();
  EXPECT_EQ(form->menuBar()->actions().first()->text(), QStringLiteral("&File"));
}

TEST(Language, TheKeptNameAndTheCatalogueChosen) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale french(QLocale::French, QLocale::France);
  const struct {
    QString Key;
    TLanguage Language;
    QString Code;  // under a German desktop
  } cases[] = {{"system", TLanguage::System, "de"},
               {"en", TLanguage::English, "en"},
               {"de", TLanguage::German, "de"},
               {"", TLanguage::System, "de"},
               {"klingon", TLanguage::System, "de"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key.toStdString());
    EXPECT_EQ(LanguageOfKey(c.Key), c.Language);
    EXPECT_EQ(LanguageCode(c.Language, german), c.Code);
  }
  EXPECT_EQ(LanguageCode(TLanguage::System, french), QStringLiteral("fr"));
  EXPECT_EQ(LanguageCode(TLanguage::German, french), QStringLiteral("de"));
  for (const TLanguage language : kLanguages)
    EXPECT_EQ(LanguageOfKey(LanguageKey(language)), language);
}

TEST_F(Translations, TheLanguageOptionIsKeptForTheNextStart) {
  Start();
  // Each choice as the dialog shows the one kept before it.
  const struct {
    QString Shown;
    QString Chosen;
    QString Kept;
  } choices[] = {
      {"System", "Deutsch", "de"}, {"Deutsch", "English", "en"}, {"English", "System", "system"}};
  for (const auto& choice : choices) {
    TModalAnswers answers({Fill<TLanguageDialog>([&](TLanguageDialog& dialog) {
      EXPECT_EQ(dialog.LanguageChoice().currentText(), choice.Shown);
      dialog.LanguageChoice().setCurrentText(choice.Chosen);
    })});
    Trigger("OptionsLanguage");
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(StoredSetting(QStringLiteral("Options/Language")).toString(), choice.Kept);
  }
  // Cancel keeps what was kept; the window keeps its language until the next start.
  TModalAnswers cancel({Fill<TLanguageDialog>(
      [](TLanguageDialog& dialog) { dialog.LanguageChoice().setCurrentText("Deutsch"); }, false)});
  Trigger("OptionsLanguage");
  EXPECT_EQ(StoredSetting(QStringLiteral("Options/Language")).toString(), QStringLiteral("system"));
  EXPECT_EQ(form->menuBar()->actions().first()->text(), QStringLiteral("&File"));
}

}  // namespace velmora::test
