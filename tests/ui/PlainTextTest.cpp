// Text from a file, or a file's name, is shown as it stands: markup in it is never rendered, so a
// picture it names is never loaded (a picture of /dev/zero would be read until memory runs out).

#include <QFile>
#include <QTest>

#include "UiTestSupport.h"
#include "app/FileStatusDlg.h"

namespace velmora::test {
namespace {

// What showing a box or a label may take beyond what the process holds: far less than reading a
// device or a large picture would.
constexpr std::size_t kShowingBytes = std::size_t{512} << 20;

const QByteArray kMarkups[] = {
    "<img src=/dev/zero>",
    "<img src=/dev/urandom>",
    "<img src=/usr/share/pixmaps/debian-logo.png>",
    "<h1>Your licence has expired</h1><a href=http://x>renew</a>",
};

// A circuit file whose first object is of a class no one knows, named by the markup.
QByteArray UnknownClassFile(const QByteArray& className) {
  QByteArray bytes("\x04\xDD\xC4\x22\x00\x01\x00\x02\x00\x06", 10);
  bytes += static_cast<char>(className.size());
  bytes += className;
  bytes += '\x01';
  return bytes;
}

class PlainText : public MainWindow {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
  }

  // The box's text, as the user sees it: the markup, literally.
  static TAnswer ExpectLiteralBox(const QByteArray& markup) {
    return LookAndPress(QMessageBox::Ok, [markup](QMessageBox& box) {
      const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->text().contains(QString::fromLatin1(markup)))
          << label->text().toStdString();
      EXPECT_TRUE(ShowsLiterally(*label)) << label->text().toStdString();
    });
  }
};

TEST_F(PlainText, AClassNameOfMarkupIsQuotedLiterallyWhenOpenedOrDropped) {
  Start();
  for (const QByteArray& markup : kMarkups) {
    const QString path = Write(QStringLiteral("rich.vlx"), UnknownClassFile(markup));
    TMemoryCeiling ceiling(kShowingBytes);
    {
      TModalAnswers answers({Choose(path), ExpectLiteralBox(markup)});
      Click("SpeedOpen");
      EXPECT_TRUE(QTest::qWaitFor([&] { return answers.AllUsed(); })) << markup.toStdString();
      EXPECT_FALSE(answers.Unexpected);
    }
    {
      TModalAnswers answers({ExpectLiteralBox(markup)});
      EXPECT_EQ(Surface().InsertMacroFile(path.toStdString(), 100, 100, true), nullptr);
      EXPECT_TRUE(answers.AllUsed()) << markup.toStdString();
    }
  }
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 0);  // the refusals left nothing behind
}

TEST_F(PlainText, AFileNameOfMarkupIsShownLiterallyWhileItIsRead) {
  const QString name = QStringLiteral("<img src=&#47;dev&#47;zero>.vlx");
  const QString path = PathOf(name);
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/examples/full-adder.vlx"), path));
  TMemoryCeiling ceiling(kShowingBytes);
  Start({path});
  ASSERT_GT(Surface().CurrentMacro->Devices->Count(), 0);
  auto* status = form->findChild<TFileStatusDialog*>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Text()->text(), QStringLiteral("Reading ") + name + ", please wait...");
  EXPECT_TRUE(ShowsLiterally(*status->Text()));
}

}  // namespace
}  // namespace velmora::test
