// Datasheets and help on the real main window: where a datasheet is looked for, that a program
// or script is never run as one, attaching a datasheet as an edit that can be undone, and the
// help window that F1 and the help commands open at their topics.

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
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

void WritePicture(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

// Whether the page shown could load the picture it names.
bool Loaded(const QTextBrowser& browser, const QString& picture) {
  const QVariant resource =
      browser.document()->resource(QTextDocument::ImageResource, QUrl(picture));
  return (resource.userType() == QMetaType::QImage && !resource.value<QImage>().isNull()) ||
         (resource.userType() == QMetaType::QPixmap && !resource.value<QPixmap>().isNull()) ||
         (resource.userType() == QMetaType::QByteArray && !resource.toByteArray().isEmpty());
}

// Stands in for the desktop while it lives: records the name of every local file it is asked to
// open, and opens nothing.
class TDesktopStandIn : public QObject {
  Q_OBJECT

 public:
  TDesktopStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~TDesktopStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList Opened;

 public slots:
  void Open(const QUrl& url) { Opened.append(url.fileName()); }
};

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
  static QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }
  static QString FileUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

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
  WriteText(InPath(QStringLiteral("Pinout.PNG")), "?");
  using K = TDatasheetTarget;
  const QString program = Canonical(Folders().ProgramFolder + "/datasheets");
  const QString mine = Canonical(Folders().DatasheetPath);
  const struct {
    const char* Reference;
    TDatasheetTarget::TKind Kind;
    QString Url;
    QString Folder;
  } cases[] = {
      {"", K::dtNothing, {}, {}},
      {"both.pdf", K::dtDocument, FileUrl(program + "/both.pdf"), InProgram({})},
      {"mine.pdf", K::dtDocument, FileUrl(mine + "/mine.pdf"), Folders().DatasheetPath},
      {"sub\\deep.txt", K::dtDocument, FileUrl(mine + "/sub/deep.txt"), Folders().DatasheetPath},
      {"page.htm", K::dtPage, FileUrl(program + "/page.htm"), InProgram({})},
      {"Pinout.PNG", K::dtPage, FileUrl(mine + "/Pinout.PNG"), Folders().DatasheetPath},
      {"nowhere.pdf", K::dtMissing, {}, {}},
      {"nowhere.html", K::dtMissing, {}, {}},
      {"http://example.org/a.htm", K::dtWeb, "http://example.org/a.htm", {}},
      {"http://example.org/a.html", K::dtWeb, "http://example.org/a.html", {}},
      {"HTTP://EXAMPLE.ORG/sheet", K::dtWeb, "http://example.org/sheet", {}},
      {"https://example.org/sheet.pdf", K::dtWeb, "https://example.org/sheet.pdf", {}},
      {"C:\\sheets\\mine.pdf", K::dtNothing, {}, {}},
      {"\\\\server\\mine.pdf", K::dtNothing, {}, {}},
      {"old.hlp", K::dtFoundOnly, {}, {}},
      {"gone.hlp", K::dtMissing, {}, {}},
  };
  for (const auto& c : cases) {
    const TDatasheetTarget target = LocateDatasheet(c.Reference, Folders());
    EXPECT_EQ(target.Kind, c.Kind) << c.Reference;
    EXPECT_EQ(target.Url.toString(), c.Url) << c.Reference;
    if (c.Kind == K::dtPage) {
      EXPECT_EQ(Canonical(target.Folder), Canonical(c.Folder)) << c.Reference;
    }
  }
  EXPECT_EQ(DatasheetExtension(QStringLiteral("dir.v2\\sheet")), QString());
  EXPECT_EQ(DatasheetExtension(QStringLiteral("a.b\\sheet.PDF")), QStringLiteral(".PDF"));
}

// A reference reaches no file outside the two folders, by "..", by a path of its own or by a
// link, and names only documents that run nothing: everything else is found nowhere or refused.
TEST_F(Datasheets, AReferenceReachesOnlyDocumentsInsideTheDatasheetFolders) {
  WriteText(files.filePath(QStringLiteral("outside/secret.pdf")), "%PDF-1.4\n");
  WriteText(files.filePath(QStringLiteral("outside/secret.html")), "<p>secret</p>");
  WriteText(InPath(QStringLiteral("real.pdf")), "%PDF-1.4\n");
  ASSERT_TRUE(QFile::link(files.filePath(QStringLiteral("outside/secret.pdf")),
                          InPath(QStringLiteral("out.pdf"))));
  ASSERT_TRUE(
      QFile::link(files.filePath(QStringLiteral("outside")), InPath(QStringLiteral("way"))));
  ASSERT_TRUE(QFile::link(InPath(QStringLiteral("real.pdf")), InPath(QStringLiteral("in.pdf"))));
  const char* const escapes[] = {
      "../outside/secret.pdf",
      "..\\outside\\secret.pdf",
      "../../outside/secret.html",
      "../../../../../../etc/passwd",
      "out.pdf",
      "way/secret.pdf",
      "/etc/hostname.html",
  };
  for (const char* reference : escapes)
    EXPECT_EQ(LocateDatasheet(reference, Folders()).Kind, TDatasheetTarget::dtMissing) << reference;
  // A link that stays inside leads to its target.
  EXPECT_EQ(LocateDatasheet("in.pdf", Folders()).Url.toString(),
            FileUrl(Canonical(InPath(QStringLiteral("real.pdf")))));

  // What a stranger's circuit might name beside its real datasheet: installers, launchers,
  // scripts, shortcuts, playlists, disk images, macro documents, a build file.
  const char* const refused[] = {
      "evil.jnlp", "evil.msi",  "evil.deb",     "evil.flatpakref", "evil.pyc", "evil.bat",
      "evil.cmd",  "evil.vbs",  "evil.ps1",     "evil.url",        "evil.lnk", "evil.iso",
      "evil.m3u",  "evil.docm", "evil.desktop", "evil.sh",         "Makefile", "evil.pdf.exe",
  };
  for (const char* name : refused) {
    WriteText(InProgram(QString::fromLatin1(name)), "#!/bin/sh\ntouch RAN\n");
    EXPECT_EQ(LocateDatasheet(name, Folders()).Kind, TDatasheetTarget::dtRefused) << name;
  }
}

// Of the documents found, the desktop gets only a PDF or plain text that is one by its contents
// too, and cannot be run: a script named as a datasheet is refused with the usual message and
// never handed over.
TEST_F(Datasheets, TheDesktopGetsOnlyDocumentsThatRunNothing) {
  Start();
  form->ProgramFolder = Folders().ProgramFolder;
  TDesktopStandIn desktop;
  const QByteArray script = "#!/bin/sh\ntouch ran\n";
  const struct {
    const char* Name;
    QByteArray Contents;
    bool Executable;
    bool Document;
  } cases[] = {
      {"sheet.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", false, true},
      {"notes.txt", "A datasheet in plain words.\n", false, true},
      {"run.pdf", "%PDF-1.4\n", true, false},  // a "document" that may be run
      {"script.pdf", script, false, false},    // not what its name says
      {"script.txt", script, false, false},    // a script by its contents
      {"page.txt", "<html><script>alert(1)</script></html>", false, false},
  };
  for (const auto& c : cases) {
    const QString path = InProgram(QString::fromLatin1(c.Name));
    WriteText(path, c.Contents);
    if (c.Executable) {
      QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(IsDesktopDocument(path), c.Document) << c.Name;
    TModalAnswers answers(c.Document ? std::deque<TAnswer>{} : std::deque{Press(QMessageBox::Ok)});
    form->ViewDatasheet(c.Name, "0");
    EXPECT_EQ(answers.Seen, c.Document ? QStringList() : QStringList({"Unable to open datasheet."}))
        << c.Name;
  }
  EXPECT_EQ(desktop.Opened, QStringList({"sheet.pdf", "notes.txt"}));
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

// Pages and pictures show in the help window, which loads only what lies inside the folder the
// datasheet came from: a picture of a device or of a file elsewhere, or a link out, loads nothing.
TEST_F(Datasheets, PagesAndPicturesShowInTheHelpWindowWhichLoadsNothingFromElsewhere) {
  WritePicture(InProgram(QStringLiteral("pinout.png")));
  WritePicture(files.filePath(QStringLiteral("outside/pic.png")));
  WriteText(files.filePath(QStringLiteral("outside/secret.htm")), "<p>secret</p>");
  WriteText(InProgram(QStringLiteral("other.htm")), "<title>Other</title><p>other</p>");
  WriteText(InProgram(QStringLiteral("fake.png")), "not a picture");
  WriteText(InProgram(QStringLiteral("sheet.htm")),
            "<html><head><title>Sheet</title></head><body><script>alert(1)</script>"
            "<img src=\"/dev/zero\"><img src=\"pinout.png\"><img src=\"../../outside/pic.png\">"
            "<a href=\"file:///etc/passwd\">p</a> <a href=\"../../outside/secret.htm\">s</a>"
            "</body></html>");
  Start();
  form->ProgramFolder = Folders().ProgramFolder;
  TMemoryCeiling ceiling(std::size_t{512} << 20);
  {
    TModalAnswers none;
    form->ViewDatasheet("sheet.htm", "0");
    EXPECT_FALSE(none.Unexpected);
  }
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("sheet.htm"));
  THelpBrowser& browser = OpenHelpWindow()->Browser();
  EXPECT_TRUE(Loaded(browser, QStringLiteral("pinout.png")));
  EXPECT_FALSE(Loaded(browser, QStringLiteral("/dev/zero")));
  EXPECT_FALSE(Loaded(browser, QStringLiteral("../../outside/pic.png")));
  for (const char* away : {"file:///etc/passwd", "../../outside/secret.htm", "/etc/passwd"}) {
    emit browser.anchorClicked(QUrl(QString::fromLatin1(away)));
    EXPECT_EQ(HelpTopicShown(), QStringLiteral("sheet.htm")) << away;
  }
  emit browser.anchorClicked(QUrl(QStringLiteral("other.htm")));
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("other.htm"));

  form->ViewDatasheet("pinout.png", "0");
  EXPECT_TRUE(Loaded(browser, QUrl::fromLocalFile(Canonical(InProgram("pinout.png"))).toString()));
  TModalAnswers answers({Press(QMessageBox::Ok)});
  form->ViewDatasheet("fake.png", "0");
  EXPECT_EQ(answers.Seen, QStringList({"Unable to open datasheet."}));
}

// The help pages may name any file too: the window loads only files of the help folder, and a
// topic named by a circuit file that leads elsewhere shows the note of a missing page.
TEST_F(Datasheets, TheHelpWindowLoadsOnlyFilesOfTheHelpFolder) {
  const QString help = files.filePath(QStringLiteral("help"));
  WriteText(
      help + "/index.htm",
      "<title>Contents</title><img src=\"/dev/zero\"><img src=\"../pic.png\">"
      "<img src=\"inside.png\"><a href=\"file:///etc/passwd\">p</a> <a href=\"next.htm\">n</a>");
  WriteText(help + "/next.htm", "<title>Next</title>");
  WriteText(files.filePath(QStringLiteral("secret.htm")), "<title>Secret</title>");
  WritePicture(help + "/inside.png");
  WritePicture(files.filePath(QStringLiteral("pic.png")));
  SetHelpFolder(help);
  TMemoryCeiling ceiling(std::size_t{512} << 20);
  ShowHelpTopic();
  THelpBrowser& browser = OpenHelpWindow()->Browser();
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("index.htm"));
  EXPECT_TRUE(Loaded(browser, QStringLiteral("inside.png")));
  EXPECT_FALSE(Loaded(browser, QStringLiteral("/dev/zero")));
  EXPECT_FALSE(Loaded(browser, QStringLiteral("../pic.png")));
  emit browser.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("index.htm"));
  emit browser.anchorClicked(QUrl(QStringLiteral("next.htm")));
  EXPECT_EQ(HelpTopicShown(), QStringLiteral("next.htm"));
  for (const char* topic : {"../secret.htm", "/etc/passwd", "/dev/zero"}) {
    ShowHelpTopic(QString::fromLatin1(topic));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("There is no help page"))) << topic;
  }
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

#include "DatasheetsTest.moc"
