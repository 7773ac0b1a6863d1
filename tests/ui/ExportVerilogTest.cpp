// "File" > "Export Verilog...": the shown level as structural Verilog, or a warning that names
// the device without a Verilog form, and no file.

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "UiTestSupport.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"

namespace velmora::test {
namespace {

class ExportVerilog : public MainWindow {
 protected:
  ExportVerilog() { Start(); }
};

TEST_F(ExportVerilog, TheShownLevelIsWrittenAsItsModule) {
  Add<T2AndGate>({200, 200});
  // Cleared after placing the gate, so that the check of Modified at the end speaks for the export
  // alone.
  Surface().SetModified(false);
  {
    // The chosen name has no extension, yet gate.v is opened below: the export has to add the
    // ".v".
    TModalAnswers answers({Choose(PathOf(QStringLiteral("gate")))});
    Trigger("MenuExportVerilog");
    EXPECT_TRUE(answers.AllUsed());
  }
  QFile file(PathOf(QStringLiteral("gate.v")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("module ")) << text.toStdString();
  EXPECT_TRUE(text.contains("  and (")) << text.toStdString();
  EXPECT_FALSE(Surface().Modified);
}

TEST_F(ExportVerilog, ASwitchBetweenTwoDrivenNetsIsRefusedByName) {
  auto& left = Add<TNotGate>({100, 200});
  auto& right = Add<TNotGate>({400, 200});
  auto& contact = Add<TInteractiveSwitch>({250, 300});
  contact.SetLabelText("S1");
  // Each switch pin goes to a different NOT gate, so the switch joins two separate nets.
  Wire(*left.Pin(0), *contact.Pin(0));
  Wire(*right.Pin(0), *contact.Pin(1));
  QString shown;
  {
    // Answers are used in order: the file dialog first, then the warning. The lambda copies the
    // text while the box is still open. As a file name was already given, its absence afterwards
    // shows that the refusal came before any writing.
    TModalAnswers answers(
        {Choose(PathOf(QStringLiteral("switch.v"))),
         LookAndPress(QMessageBox::Ok, [&shown](QMessageBox& box) { shown = box.text(); })});
    Trigger("MenuExportVerilog");
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("'S1'"))) << shown.toStdString();
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("switch.v"))));
}

}  // namespace
}  // namespace velmora::test
