// "File" > "Export Picture...": the shown level as PNG at one or two times the size, SVG or PDF.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <cstdlib>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "platform/cFilePaths.h"
#include "support/PdfInfo.h"

namespace velmora::test {
namespace {

class ExportPicture : public MainWindow {
 protected:
  ExportPicture() { Start(); }
  // Exports through the dialog with the filter given and the file typed.
  void Export(const QString& filter, const QString& file) {
    TAnswer answer;
    answer.Act = [filter, file](QDialog& modal) {
      auto& dialog = static_cast<QFileDialog&>(modal);
      dialog.selectNameFilter(filter);
      dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
      modal.accept();
    };
    TModalAnswers answers({answer});
    Trigger("MenuExportPicture");
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_FALSE(answers.Unexpected);
  }
};

TEST_F(ExportPicture, EachKindIsWrittenAndCancelWritesNothing) {
  Add<T2AndGate>({200, 200});
  Surface().SetModified(false);
  Export(QStringLiteral("PNG picture (*.png)"), PathOf(QStringLiteral("one")));
  const QImage one(PathOf(QStringLiteral("one.png")));
  ASSERT_FALSE(one.isNull());
  Export(QStringLiteral("PNG picture at twice the size (*.png)"), PathOf(QStringLiteral("two")));
  const QImage two(PathOf(QStringLiteral("two.png")));
  EXPECT_EQ(two.size(), one.size() * 2);

  Export(QStringLiteral("SVG drawing (*.svg)"), PathOf(QStringLiteral("gate.svg")));
  QFile svg(PathOf(QStringLiteral("gate.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  Export(QStringLiteral("PDF document (*.pdf)"), PathOf(QStringLiteral("gate.pdf")));
  QFile pdf(PathOf(QStringLiteral("gate.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  {
    TModalAnswers answers({Choose(QString())});
    Trigger("MenuExportPicture");
  }
  EXPECT_EQ(QDir(files.path()).entryList(QDir::Files).size(), 4);
  EXPECT_FALSE(Surface().Modified);  // a picture is no change of the circuit
}

// A PDF carries the circuit's name, its file's name up to the first dot, as its title.
TEST_F(ExportPicture, APdfIsTitledWithTheCircuitsName) {
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdfinfo";
  Add<T2AndGate>({200, 200});
  Surface().FileName = ToPath(PathOf(QStringLiteral("half adder.v2.vlx")));
  Export(QStringLiteral("PDF document (*.pdf)"), PathOf(QStringLiteral("picture.pdf")));
  EXPECT_EQ(PdfInfo(ToPath(PathOf(QStringLiteral("picture.pdf"))))["Title"], "half adder");
}

}  // namespace
}  // namespace velmora::test
