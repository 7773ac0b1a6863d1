// Datasheets and help on the real main window: where a datasheet is looked for, that a program
// or script is never run as one, attaching a datasheet as an edit that can be undone, and the
// help window that F1 and the help commands open at their topics.

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "UiTestSupport.h"
#include "app/AssociateHelpDlg.h"
#include "app/DatasheetPathDlg.h"
#include "app/cHelpUnit.h"
#include "devices/ui/EditMemoryDlg.h"
#include "platform/cHelpViewer.h"
#include "platform/cShellServices.h"
#include "tools/PartsUnit.h"

namespace velmora::test {
namespace {

const QString kHelpFolder = QStringLiteral(VELMORA_SOURCE_DIR "/resources/help");

void WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
}

class Datasheets : public MainWindow {
 protected:
  Datasheets() { SetHelpFolder(kHelpFolder); }

  // The program folder's datasheets and the user's datasheet path, in the test's folder.
  TDatasheetFolders Folders() const {
    return {files.filePath(QStringLiteral("program")), files.filePath(QStringLiteral("mine"))};
  }
  QString InProgram(const QString& name) const {
    return Folders().ProgramFolder + "/datasheets/" + name;
  }
  QString InPath(const QString& name) const { return Folders().DatasheetPath + "/" + name; }

  QString HelpTopicShown() const {
    THelpWindow* help = OpenHelpWindow();
    return help != nullptr && help->isVisible() ? help->CurrentTopic() : QString();
  }
};

TEST_F(Datasheets, AReferenceIsLookedForInTheProgramFolderThenTheDatasheetPath) {
  WriteText(InProgram(QStringLiteral("both.pdf")), "%PDF");
  WriteText(InPath(QStringLiteral("both.pdf")), "%PDF");
  WriteText(InPath(QStringLiteral("mine.pdf")), "%PDF");
  WriteText(InProgram(QStringLiteral("page.htm")), "<p>");
  WriteText(InPath(QStringLiteral("sub/deep.txt")), "text");
  WriteText(InPath(QStringLiteral("old.hlp")), "?");
  using K = TDatasheetTarget;
  const struct {
    const char* Reference;
    TDatasheetTarget::TKind Kind;
    QString Url;
  } cases[] = {
      {"", K::dtNothing, {}},
      {"both.pdf", K::dtDocument, QUrl::fromLocalFile(InProgram("both.pdf")).toString()},
      {"mine.pdf", K::dtDocument, QUrl::fromLocalFile(InPath("mine.pdf")).toString()},
      {"sub\\deep.txt", K::dtDocument, QUrl::fromLocalFile(InPath("sub/deep.txt")).toString()},
      {"page.htm", K::dtDocument, QUrl::fromLocalFile(InProgram("page.htm")).toString()},
      {"nowhere.pdf", K::dtMissing, {}},
      {"nowhere.html", K::dtMissing, {}},
      {"http://example.org/a.htm", K::dtWeb, "http://example.org/a.htm"},
      {"http://example.org/a.html", K::dtWeb, "http://example.org/a.html"},
      {"HTTP://EXAMPLE.ORG/sheet", K::dtWeb, "http://example.org/sheet"},
      {"https://example.org/sheet.pdf", K::dtWeb, "https://example.org/sheet.pdf"},
      {"C:\\sheets\\mine.pdf", K::dtNothing, {}},
      {"\\\\server\\mine.pdf", K::dtNothing, {}},
      {"old.hlp", K::dtFoundOnly, {}},
      {"gone.hlp", K::dtMissing, {}},
  };
  for (const auto& c : cases) {
    const TDatasheetTarget target = LocateDatasheet(c.Reference, Folders());
    EXPECT_EQ(target.Kind, c.Kind) << c.Reference;
    EXPECT_EQ(target.Url.toString(), c.Url) << c.Reference;
  }
  EXPECT_EQ(DatasheetExtension(QStringLiteral("dir.v2\\sheet")), QString());
  EXPECT_EQ(DatasheetExtension(QStringLiteral("a.b\\sheet.PDF")), QStringLiteral(".PDF"));
}

// A script or program named as a datasheet is refused with the usual message and never run:
// the marker it would write does not appear.
TEST_F(Datasheets, AProgramOrScriptIsRefusedAndNotRun) {
  Start();
  form->ProgramFolder = Folders().ProgramFolder;
  const QString marker = files.filePath(QStringLiteral("ran"));
  const QByteArray script = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
  const struct {
    const char* Name;
    bool Executable;
  } cases[] = {
      {"run.sh", true},     // a script that may be run
      {"setup.sh", false},  // a script by its type alone
      {"sheet.pdf", true},  // a "document" that may be run
      {"notes", true},      // no extension: a script by its contents
  };
  for (const auto& c : cases) {
    const QString path = InProgram(QString::fromLatin1(c.Name));
    WriteText(path, script);
    if (c.Executable) {
      QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    EXPECT_TRUE(IsProgramOrScript(path)) << c.Name;
    TModalAnswers answers({Press(QMessageBox::Ok)});
    form->ViewDatasheet(c.Name, "0");
    EXPECT_EQ(answers.Seen, QStringList({"Unable to open datasheet."})) << c.Name;
  }
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(marker));

  const QString document = InProgram(QStringLiteral("plain.txt"));
  WriteText(document, "A datasheet in plain words.\n");
  EXPECT_FALSE(IsProgramOrScript(document));
}

TEST_F(Datasheets, AReferenceFoundNowhereIsReportedAndAnEmptyOneDoesNothing) {
  Start();
  form->ProgramFolder = Folders().ProgramFolder;
  {
    TModalAnswers answers({Press(QMessageBox::Ok)});
    form->ViewDatasheet("missing.pdf", "0");
    EXPECT_EQ(answers.Seen, QStringList({"Unable to open datasheet."}));
  }
  TModalAnswers none;
  form->ViewDatasheet("", "0");
  form->ViewDatasheet("C:\\elsewhere\\sheet.pdf", "0");
  EXPECT_FALSE(none.Unexpected);
}

TEST_F(Datasheets, AttachingADatasheetIsAnEditThatCanBeUndone) {
  Start();
  QAction* attach = Item("OptionsAttachDatasheet");
  ASSERT_NE(attach, nullptr);
  {
    TModalAnswers answers({Fill<TAssociateHelpDialog>([](TAssociateHelpDialog& dialog) {
      // A new circuit: the document page, empty; the web page offers the prefix.
      EXPECT_EQ(dialog.ActivePage(), TAssociateHelpDialog::pgDocument);
      EXPECT_EQ(dialog.DocumentField().text(), QString());
      EXPECT_EQ(dialog.UrlField().text(), QStringLiteral("http://"));
      dialog.SetActivePage(TAssociateHelpDialog::pgWeb);
      dialog.UrlField().setText(QStringLiteral("http://example.org/adder.htm"));
    })});
    attach->trigger();
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_EQ(Surface().Root().Datasheet, "http://example.org/adder.htm");
  EXPECT_TRUE(Surface().Modified);
  EXPECT_EQ(Item("EditUndo")->text(), QStringLiteral("&Undo Attach Datasheet"));

  Item("EditUndo")->trigger();
  EXPECT_EQ(Surface().Root().Datasheet, "");
  Item("EditRedo")->trigger();
  EXPECT_EQ(Surface().Root().Datasheet, "http://example.org/adder.htm");

  // Shown again, the web page holds the reference; Cancel changes nothing.
  {
    TModalAnswers answers({Fill<TAssociateHelpDialog>(
        [](TAssociateHelpDialog& dialog) {
          EXPECT_EQ(dialog.ActivePage(), TAssociateHelpDialog::pgWeb);
          EXPECT_EQ(dialog.UrlField().text(), QStringLiteral("http://example.org/adder.htm"));
          dialog.UrlField().clear();
        },
        false)});
    attach->trigger();
  }
  EXPECT_EQ(Surface().Root().Datasheet, "http://example.org/adder.htm");
}

TEST_F(Datasheets, TheContextIdTakesUpToFourDigits) {
  TAssociateHelpDialog dialog;
  QLineEdit& context = dialog.ContextField();
  context.clear();
  QTest::keyClicks(&context, QStringLiteral("12a345"));
  EXPECT_EQ(context.text(), QStringLiteral("1234"));
}

TEST_F(Datasheets, TheDatasheetPathIsSetByItsDialogAndKept) {
  Start();
  TModalAnswers answers({Fill<TDatasheetPathDialog>([](TDatasheetPathDialog& dialog) {
    EXPECT_EQ(dialog.PathField().text(), QString());
    dialog.PathField().setText(QStringLiteral("/srv/sheets"));
  })});
  Trigger("OptionsSetDatasheetPath");
  EXPECT_EQ(form->DatasheetPath, QStringLiteral("/srv/sheets"));
  form->close();
  EXPECT_EQ(StoredSetting(QStringLiteral("Folders/Datasheet Path")).toString(),
            QStringLiteral("/srv/sheets"));
}

// F1: the selected device's page; with nothing selected the datasheet of the level shown.
TEST_F(Datasheets, F1OpensTheSelectedDevicesTopic) {
  Start();
  const struct {
    const char* Button;
    const char* Topic;
  } cases[] = {
      {"SpeedANDGate", "GateAND.htm"},
      {"SpeedDFlipFlop", "FlipFlopDType.htm"},
      {"SpeedLED", "outputLED.htm"},
  };
  int x = 100;
  for (const auto& c : cases) {
    TGraphicObject* device = Place(c.Button, {x, 200});
    ASSERT_NE(device, nullptr) << c.Button;
    Surface().Handles.Select(device);
    Key(Qt::Key_F1);
    EXPECT_EQ(HelpTopicShown(), QString::fromLatin1(c.Topic));
    x += 150;
  }

  Surface().Handles.ClearSelection();
  form->ProgramFolder = Folders().ProgramFolder;
  Surface().Root().Datasheet = "adder.pdf";
  TModalAnswers answers({Press(QMessageBox::Ok)});
  Key(Qt::Key_F1);
  EXPECT_EQ(answers.Seen, QStringList({"Unable to open datasheet."}));
}

TEST_F(Datasheets, TheHelpCommandsOpenTheirTopics) {
  Start();
  Trigger("MenuHelpTopics");
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("index.htm"));
  form->PartsCentre().HelpTopicsClick();
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("partscentre.htm"));
  form->MemoryEditor().findChild<QAction*>(QStringLiteral("MemoryHelpTopics"))->trigger();
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("MemoryContentsWindow.htm"));
  TAssociateHelpDialog attach;
  for (QPushButton* button : attach.findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("&Help")) button->click();
  }
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("MacroAssignDatasheet.htm"));
  ShowHelpTopic(QStringLiteral("no such topic.htm"));
  EXPECT_TRUE(OpenHelpWindow()->Browser().toPlainText().contains(QStringLiteral("no such topic")));
}

// Each page loads in the help window with its title, and a link between pages is followed there.
TEST_F(Datasheets, TheHelpWindowShowsEveryPage) {
  const QStringList pages = QDir(kHelpFolder).entryList({QStringLiteral("*.htm")});
  ASSERT_GT(pages.size(), 20);
  for (const QString& page : pages) {
    ShowHelpTopic(page);
    THelpWindow& help = *OpenHelpWindow();
    EXPECT_EQ(help.CurrentTopic(), page);
    EXPECT_FALSE(help.Browser().documentTitle().isEmpty()) << page.toStdString();
  }
  ShowHelpTopic(QStringLiteral("index.htm"));
  THelpWindow& help = *OpenHelpWindow();
  emit help.Browser().anchorClicked(QUrl(QStringLiteral("GateAND.htm")));
  EXPECT_EQ(help.CurrentTopic(), QStringLiteral("GateAND.htm"));
}

}  // namespace
}  // namespace velmora::test
