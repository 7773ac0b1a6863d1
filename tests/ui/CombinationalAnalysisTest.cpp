// The Combinational Analysis window: editing the table by clicks, text and expressions, the
// names and their order, the forms and maps it shows, and building a circuit that opens as the
// new circuit of the main window.
//
// With VELMORA_SCREENSHOTS naming a folder, the window's tabs and the built circuit are also
// written there as pictures for a person to look at.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <map>

#include "UiTestSupport.h"
#include "analysis/cLogicText.h"
#include "analysis/cTableEdit.h"
#include "devices/cFlipFlop.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "tools/CombinationalForm.h"
#include "tools/cKarnaughView.h"
#include "tools/cTruthTableModel.h"

namespace velmora::test {
namespace {

TTruthTable FullAdder() {
  return TableFromExpressions({"A", "B", "Cin"},
                              {{"S", "A ^ B ^ Cin"}, {"Cout", "A B + Cin (A ^ B)"}});
}

void SaveShot(QWidget& widget, const char* name) {
  const QByteArray folder = qgetenv("VELMORA_SCREENSHOTS");
  if (!folder.isEmpty())
    widget.grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromLatin1(name) + ".png");
}

void ClickCell(TCombinationalForm& window, int row, int column) {
  QTableView& view = window.TableView();
  const QRect cell = view.visualRect(window.TableModel().index(row, column));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
}

QString Shown(TCombinationalForm& window, int row, int column) {
  return window.TableModel().index(row, column).data().toString();
}

class CombinationalAnalysis : public ::testing::Test {
 protected:
  CombinationalAnalysis() {
    window.SetTable(FullAdder());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  TCombinationalForm window;
};

TEST_F(CombinationalAnalysis, AClickOnAnOutputCellTurnsItZeroOneDontCare) {
  window.Tabs().setCurrentIndex(1);
  SaveShot(window, "analysis-table");
  // Row 0 of S (column 3) is 0.
  const QString turns[] = {"1", "x", "0"};
  for (const QString& next : turns) {
    ClickCell(window, 0, 3);
    EXPECT_EQ(Shown(window, 0, 3), next);
  }
  ClickCell(window, 0, 3);
  EXPECT_EQ(window.Table().At(0, 0), TTableValue::One);
  ClickCell(window, 0, 0);  // an input's cell does not change
  EXPECT_EQ(Shown(window, 0, 0), "0");
  EXPECT_EQ(window.Table().At(0, 0), TTableValue::One);
  // The forms follow: S is now 1 in row 0 too.
  window.ExpressionOutput().setCurrentIndex(0);
  EXPECT_TRUE(window.FormsLabel().text().contains("A'\u00B7B' + "));
}

TEST_F(CombinationalAnalysis, AClickOnAnInputHeadingSortsTheRowsByIt) {
  QHeaderView& header = *window.TableView().horizontalHeader();
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                    QPoint(header.sectionViewportPosition(2) + 5, header.height() / 2));
  const std::size_t expected[] = {0, 2, 4, 6, 1, 3, 5, 7};  // Cin 0 first, in counting order
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(window.TableModel().TableRow(row), expected[row]);
    EXPECT_EQ(Shown(window, row, 2), row < 4 ? "0" : "1");
  }
}

TEST_F(CombinationalAnalysis, TypedTableTextAndExpressionsReplaceTheTable) {
  auto* text = window.findChild<QPlainTextEdit*>("TableText");
  ASSERT_NE(text, nullptr);
  text->setPlainText("X Y | Z\n00|1\n01|0\n10|0\n11|1\n");
  window.ApplyTableTextClick();
  EXPECT_EQ(window.Table(), TableFromText("X Y | Z\n00|1\n01|0\n10|0\n11|1\n"));
  text->setPlainText("X Y | Z\n00|1\n00|0\n");
  window.ApplyTableTextClick();
  EXPECT_TRUE(window.Status().text().contains("line 3")) << window.Status().text().toStdString();
  EXPECT_EQ(window.Table().Inputs(), (std::vector<std::string>{"X", "Y"}));  // kept

  window.SetTable(TTruthTable({"A", "B", "C"}, {"F"}));
  window.ExpressionEdit().setText("A\u00B7B + C'");
  QTest::keyClick(&window.ExpressionEdit(), Qt::Key_Return);
  EXPECT_EQ(window.Table(), TableFromExpressions({"A", "B", "C"}, {{"F", "A B + C'"}}));
  EXPECT_TRUE(window.FormsLabel().text().contains("assign F = (A & B) | ~C;"))
      << window.FormsLabel().text().toStdString();
  window.ExpressionEdit().setText("A + Q");
  window.ApplyExpressionClick();
  EXPECT_TRUE(window.Status().text().contains("column 5: no input named Q"));
  EXPECT_EQ(window.Table(), TableFromExpressions({"A", "B", "C"}, {{"F", "A B + C'"}}));
}

TEST_F(CombinationalAnalysis, InputsAndOutputsAreReorderedAndRenamed) {
  window.InputList().setCurrentRow(0);
  window.MoveClick(false, 1);
  EXPECT_EQ(window.Table().Inputs(), (std::vector<std::string>{"B", "A", "Cin"}));
  EXPECT_EQ(window.Table(), Rearranged(FullAdder(), {1, 0, 2}, {0, 1}));
  EXPECT_EQ(window.InputList().currentRow(), 1);
  window.OutputList().setCurrentRow(1);
  window.MoveClick(true, -1);
  EXPECT_EQ(window.Table().Outputs(), (std::vector<std::string>{"Cout", "S"}));

  window.InputList().item(2)->setText("Carry");
  EXPECT_EQ(window.Table().Inputs(), (std::vector<std::string>{"B", "A", "Carry"}));
  window.InputList().item(0)->setText("A");  // a clash: refused, the names stay
  EXPECT_FALSE(window.Status().text().isEmpty());
  EXPECT_EQ(window.Table().Inputs(), (std::vector<std::string>{"B", "A", "Carry"}));
  EXPECT_EQ(window.InputList().item(0)->text(), "B");
}

TEST_F(CombinationalAnalysis, TheMapColoursTheGroupsOfTheMinimalForm) {
  window.Tabs().setCurrentIndex(2);
  window.ExpressionOutput().setCurrentIndex(1);
  SaveShot(window, "analysis-expression");
  window.Tabs().setCurrentIndex(3);
  window.MapOutput().setCurrentIndex(1);  // Cout = A·B + A·Cin + B·Cin
  QApplication::processEvents();
  SaveShot(window, "analysis-map");
  TKarnaughView& view = window.MapView();
  ASSERT_TRUE(view.Map().has_value());
  ASSERT_EQ(view.Map()->Groups.size(), 3u);
  const QImage picture = view.grab().toImage();
  auto pixel = [&](const TMapCell& cell) {
    const QRect box = view.CellRect(cell);  // inside every group's inset, clear of the digit
    return picture.pixelColor(box.left() + 14, box.top() + 14);
  };
  // A cell of no group keeps the background; a cell of one group carries its colour's tint.
  const QColor background = pixel({0, 0, 0});  // A = 0, B Cin = 00: Cout 0
  std::map<std::size_t, int> groupsOfCell;
  for (const TMapGroup& group : view.Map()->Groups)
    for (const TMapCell& cell : group.Cells)
      ++groupsOfCell[view.Map()->IndexOf(cell)];
  int tinted = 0;
  for (const TMapGroup& group : view.Map()->Groups) {
    for (const TMapCell& cell : group.Cells) {
      const QColor seen = pixel(cell);
      EXPECT_NE(seen, background);
      if (groupsOfCell[view.Map()->IndexOf(cell)] != 1) continue;
      EXPECT_NEAR(seen.hue(), TKarnaughView::GroupColour(group.Colour).hue(), 8)
          << "group " << group.Term;
      ++tinted;
    }
  }
  EXPECT_EQ(tinted, 3);  // the cells 011, 101 and 110 lie in one group each
}

TEST_F(CombinationalAnalysis, TheShownLevelsTableComesFromTheCaller) {
  QPushButton* button = nullptr;
  for (QPushButton* candidate : window.findChildren<QPushButton*>())
    if (candidate->text().startsWith("From")) button = candidate;
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  const TTruthTable level = TableFromExpressions({"P", "Q"}, {{"R", "P ^ Q"}});
  window.SetShownLevelTable([&] { return level; });
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(window.Table(), level);
  EXPECT_EQ(window.InputList().item(1)->text(), "Q");
  window.SetShownLevelTable([]() -> TTruthTable { throw std::runtime_error("no inputs here"); });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(window.Status().text(), "no inputs here");
  EXPECT_EQ(window.Table(), level);
}

// "From Shown Level" tabulates the circuit on screen as velmora-cli table does; one that keeps
// state is refused in the status line.
TEST_F(MainWindow, TheShownLevelsTableIsTheCircuitsOwn) {
  Start({QStringLiteral(VELMORA_SOURCE_DIR "/examples/full-adder.vlx")});
  TCombinationalForm& window = form->CombinationalAnalysis();
  QPushButton* button = nullptr;
  for (QPushButton* candidate : window.findChildren<QPushButton*>())
    if (candidate->text().startsWith("From")) button = candidate;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(window.Table(),
            TableFromExpressions({"A", "B", "Cin"},
                                 {{"S", "A ^ B ^ Cin"}, {"Cout", "A B + A Cin + B Cin"}}));
  Surface().CurrentMacro->AddObject(std::make_unique<TDFlipFlop>());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(window.Status().text().startsWith("not combinational: TDFlipFlop#7 is a flip-flop"))
      << window.Status().text().toStdString();
}

TEST_F(MainWindow, ABuiltCircuitOpensAsTheNewCircuit) {
  Start();
  Trigger("ToolsCombinationalAnalysis");
  TCombinationalForm& window = form->CombinationalAnalysis();
  ASSERT_TRUE(window.isVisible());
  window.SetTable(TableFromExpressions({"A", "B", "C"}, {{"F", "A B + C'"}}));
  window.Tabs().setCurrentIndex(4);
  window.BuildClick(TGateChoice::NandOnly);
  TMacro& root = Surface().Root();
  EXPECT_EQ(root.Inputs->Count(), 3);
  EXPECT_EQ(root.Outputs->Count(), 1);
  EXPECT_TRUE(Surface().Modified);
  EXPECT_TRUE(Surface().FileName.empty());
  for (int i = 0; i < root.Devices->Count(); ++i)
    EXPECT_NE(dynamic_cast<TGateDevice*>(root.Devices->Item(i)), nullptr);
  form->View().update();
  QApplication::processEvents();
  SaveShot(*form, "built-circuit");

  // Building again offers to save the unsaved one first; cancelling keeps it.
  TGraphicObject* first = root.Devices->Item(0);
  {
    TModalAnswers answers({Press(QMessageBox::Cancel)});
    window.BuildClick(TGateChoice::AndOrNot);
    EXPECT_TRUE(answers.AllUsed());
  }
  EXPECT_EQ(Surface().Root().Devices->Item(0), first);
}

TEST_F(MainWindow, ABuiltCircuitGoesIntoTheShownLevelAsOneStep) {
  Start();
  TLEDDevice& kept = Add<TLEDDevice>({100, 300});
  Surface().CommitEdit("Place");  // the LED is a step of its own, before the insertion
  const TRect keptBounds = kept.GetBounds();
  TCombinationalForm& window = form->CombinationalAnalysis();
  window.SetTable(TableFromExpressions({"A", "B", "C"}, {{"F", "A B + C'"}}));
  window.InsertClick(TGateChoice::AndOrNot);
  TMacro& level = *Surface().CurrentMacro;
  EXPECT_EQ(level.Inputs->Count(), 3);
  EXPECT_EQ(level.Outputs->Count(), 2);  // the LED there before and the built one
  EXPECT_TRUE(Surface().HasGroupSelection());
  // Below what was there: nothing inserted overlaps it.
  for (const TGraphicList* list : {level.Devices.get(), level.Inputs.get(), level.Wires.get()}) {
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_GT(list->Item(i)->GetBounds().Top, keptBounds.Bottom);
  }
  ASSERT_TRUE(Surface().Undo());
  const TMacro& before = *Surface().CurrentMacro;  // undoing may put a new level in its place
  EXPECT_EQ(before.Inputs->Count(), 0);
  EXPECT_EQ(before.Devices->Count() + before.Wires->Count() + before.Solders->Count(), 0);
  EXPECT_EQ(before.Outputs->Count(), 1);
}

}  // namespace
}  // namespace velmora::test
