#pragma once

// CombinationalForm.h: TCombinationalForm, the Combinational Analysis window.
// Layer: the tool windows. The table, the minimal forms, the maps and the circuits built come
// from the combinational analysis; the window shows and edits them.
//
// Its tabs: the inputs and outputs (their order and names), the truth table (a click on an
// output's cell turns it 0, 1, don't care in turn; a click on an input's heading sorts the rows by
// it; the table can also be typed or pasted as text), each output's expression (typed in, or its
// minimal sum and product shown in plain notation and in Verilog), each output's Karnaugh map with
// the groups of its minimal form, and the circuit built from the table. The caller gives the
// table (SetTable), says how to get the table of the level shown (ShownLevelTable) and takes the
// circuits built (OpenCircuit, InsertCircuit).

#include <QMainWindow>
#include <functional>
#include <memory>

#include "analysis/cTableCircuit.h"
#include "analysis/cTruthTable.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace velmora {

class TKarnaughView;
class TTruthTableModel;

class TCombinationalForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TCombinationalForm(QWidget* parent = nullptr);
  ~TCombinationalForm() override;

  void SetTable(TTruthTable table);
  const TTruthTable& Table() const { return table_; }

  // The table of the level shown, for "From Shown Level"; the command is disabled while none is
  // given. It may throw: the window shows the error.
  void SetShownLevelTable(std::function<TTruthTable()> source);
  // Take a circuit built from the table, to open as a new circuit or to insert into the level
  // shown; a command whose function is not given does nothing.
  std::function<void(std::unique_ptr<TMacro>)> OpenCircuit;
  std::function<void(std::unique_ptr<TMacro>)> InsertCircuit;

  // The parts a test drives.
  QTabWidget& Tabs() const { return *tabs_; }
  QTableView& TableView() const { return *tableView_; }
  TTruthTableModel& TableModel() const { return *model_; }
  QListWidget& InputList() const { return *inputList_; }
  QListWidget& OutputList() const { return *outputList_; }
  QComboBox& ExpressionOutput() const { return *expressionOutput_; }
  QLineEdit& ExpressionEdit() const { return *expressionEdit_; }
  QLabel& FormsLabel() const { return *formsLabel_; }
  QComboBox& MapOutput() const { return *mapOutput_; }
  TKarnaughView& MapView() const { return *mapView_; }
  QLabel& Status() const { return *status_; }

  // The commands, as their buttons do them.
  void FromShownLevelClick();
  void NewTableClick();
  void ApplyTableTextClick();
  void ApplyExpressionClick();
  void MoveClick(bool outputs, int step);
  void BuildClick(TGateChoice gates);
  void InsertClick(TGateChoice gates);

 private:
  TTruthTable table_;
  std::function<TTruthTable()> shownLevelTable_;
  TTruthTableModel* model_;
  QTabWidget* tabs_;
  QPushButton* fromShownLevel_;
  QSpinBox* newInputs_;
  QSpinBox* newOutputs_;
  QListWidget* inputList_;
  QListWidget* outputList_;
  QTableView* tableView_;
  QPlainTextEdit* tableText_;
  QComboBox* expressionOutput_;
  QLineEdit* expressionEdit_;
  QLabel* formsLabel_;
  QComboBox* mapOutput_;
  QComboBox* mapForm_;
  TKarnaughView* mapView_;
  QButtonGroup* gateChoice_;
  QLabel* status_;
  bool refreshing_ = false;

  QWidget* MakeNamesTab();
  QWidget* MakeTableTab();
  QWidget* MakeExpressionTab();
  QWidget* MakeMapTab();
  QWidget* MakeBuildTab();
  // Shows the table in every tab.
  void Refresh();
  void ShowForms();
  void ShowMap();
  void NamesEdited();
  // Runs a command, showing what goes wrong in the status line.
  void Guarded(const std::function<void()>& command);
};

}  // namespace velmora
