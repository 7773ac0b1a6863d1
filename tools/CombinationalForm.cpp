/*
 * Builds the five tabs of the window and keeps them showing one truth table, table_. Commands that
 * replace the table or change its names or expressions end in Refresh, which refills the widgets
 * and then calls ShowForms and ShowMap. Clicks in the table go through model_ instead, whose
 * OnEdited brings just the forms and the map up to date. Guarded turns a command's exception into
 * status text. While Refresh runs, refreshing_ and signal blockers keep its own changes from being
 * taken for the user's.
 */
#include "tools/CombinationalForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>
#include <numeric>

#include "analysis/cKarnaugh.h"
#include "analysis/cLogicText.h"
#include "analysis/cMinimise.h"
#include "analysis/cTableEdit.h"
#include "tools/cKarnaughView.h"
#include "tools/cTruthTableModel.h"

namespace velmora {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Gives the names in row order, which is the column order Refresh filled in, so they can be
// matched to the table by position. Outer spaces are cut off, and an emptied item is passed on as
// an empty string.
std::vector<std::string> NamesIn(const QListWidget& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.count(); ++i)
    names.push_back(list.item(i)->text().trimmed().toStdString());
  return names;
}

}  // namespace

// table_ is declared before model_, so it is already built when the model receives it. The
// starting table has two inputs and one output, so the tabs have something to show before the
// caller sets a table.
TCombinationalForm::TCombinationalForm(QWidget* parent)
    : QMainWindow(parent), table_({"A", "B"}, {"F1"}), model_(new TTruthTableModel(table_, this)) {
  setWindowTitle(tr("Combinational Analysis"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  fromShownLevel_ = new QPushButton(tr("From &Shown Level"), central);
  fromShownLevel_->setEnabled(false);
  newInputs_ = new QSpinBox(central);
  newInputs_->setRange(1, static_cast<int>(kMaxTableInputs));
  newInputs_->setValue(3);
  newInputs_->setPrefix(tr("Inputs: "));
  newOutputs_ = new QSpinBox(central);
  newOutputs_->setRange(1, 16);
  newOutputs_->setPrefix(tr("Outputs: "));
  auto* newTable = new QPushButton(tr("&New Table"), central);
  top->addWidget(fromShownLevel_);
  top->addStretch();
  top->addWidget(newInputs_);
  top->addWidget(newOutputs_);
  top->addWidget(newTable);
  layout->addLayout(top);
  tabs_ = new QTabWidget(central);
  tabs_->addTab(MakeNamesTab(), tr("Inputs/Outputs"));
  tabs_->addTab(MakeTableTab(), tr("Table"));
  tabs_->addTab(MakeExpressionTab(), tr("Expression"));
  tabs_->addTab(MakeMapTab(), tr("Map"));
  tabs_->addTab(MakeBuildTab(), tr("Build Circuit"));
  layout->addWidget(tabs_);
  status_ = new QLabel(central);
  status_->setWordWrap(true);
  layout->addWidget(status_);
  setCentralWidget(central);
  resize(720, 560);

  connect(fromShownLevel_, &QPushButton::clicked, this, [this] { FromShownLevelClick(); });
  connect(newTable, &QPushButton::clicked, this, [this] { NewTableClick(); });
  // Redraws what is derived from the cell values. A full Refresh would also clear and refill the
  // lists and combo boxes.
  model_->OnEdited = [this] {
    ShowForms();
    ShowMap();
  };
  // Comes last because it writes to widgets from every tab, which must exist by then.
  Refresh();
}

// The view and the model read table_, which goes before the base class deletes its children.
TCombinationalForm::~TCombinationalForm() {
  delete centralWidget();
  delete model_;
}

void TCombinationalForm::SetTable(TTruthTable table) {
  table_ = std::move(table);
  Refresh();
}

void TCombinationalForm::SetShownLevelTable(std::function<TTruthTable()> source) {
  shownLevelTable_ = std::move(source);
  fromShownLevel_->setEnabled(static_cast<bool>(shownLevelTable_));
}

// Clears the status first, so that an old error does not outlast a command that succeeds. What a
// command did before it threw is not undone, so commands work out the new table before they store
// it.
void TCombinationalForm::Guarded(const std::function<void()>& command) {
  try {
    status_->clear();
    command();
  } catch (const std::exception& error) {
    status_->setText(Text(error.what()));
  }
}

// ---------------------------------------------------------------------------------------------
// The tabs

QWidget* TCombinationalForm::MakeNamesTab() {
  auto* tab = new QWidget;
  auto* layout = new QHBoxLayout(tab);
  // The first pass makes the inputs' column and the second the outputs'. The lambdas copy the
  // flag, since the loop variable is gone by the time a button is clicked.
  for (bool outputs : {false, true}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(outputs ? tr("Outputs") : tr("Inputs")));
    auto* list = new QListWidget(tab);
    (outputs ? outputList_ : inputList_) = list;
    column->addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* up = new QPushButton(tr("Move Up"), tab);
    auto* down = new QPushButton(tr("Move Down"), tab);
    buttons->addWidget(up);
    buttons->addWidget(down);
    column->addLayout(buttons);
    layout->addLayout(column);
    connect(up, &QPushButton::clicked, this, [this, outputs] { MoveClick(outputs, -1); });
    connect(down, &QPushButton::clicked, this, [this, outputs] { MoveClick(outputs, 1); });
    // This signal also fires when code changes an item, so Refresh has to block it while it fills
    // the list.
    connect(list, &QListWidget::itemChanged, this, [this] { NamesEdited(); });
  }
  return tab;
}

QWidget* TCombinationalForm::MakeTableTab() {
  auto* tab = new QWidget;
  auto* layout = new QHBoxLayout(tab);
  tableView_ = new QTableView(tab);
  tableView_->setModel(model_);
  // The cells open no editor: a click is the edit, and the handler below passes it to the model.
  tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableView_->setSelectionMode(QAbstractItemView::NoSelection);
  tableView_->horizontalHeader()->setDefaultSectionSize(48);
  layout->addWidget(tableView_, 2);
  connect(tableView_, &QTableView::clicked, this,
          [this](const QModelIndex& index) { Guarded([&] { model_->Cycle(index); }); });
  connect(tableView_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // The inputs take the first sections and the outputs follow. With inputs A and B and output
    // F1, sections 0 and 1 sort the rows and a click on section 2 does nothing.
    if (static_cast<std::size_t>(section) < table_.InputCount())
      model_->SortByInput(static_cast<std::size_t>(section));
  });
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(tr("As text (rows of 0, 1 and x):")));
  tableText_ = new QPlainTextEdit(tab);
  tableText_->setObjectName(QStringLiteral("TableText"));
  side->addWidget(tableText_);
  auto* apply = new QPushButton(tr("&Read Text"), tab);
  side->addWidget(apply);
  layout->addLayout(side, 1);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyTableTextClick(); });
  return tab;
}

QWidget* TCombinationalForm::MakeExpressionTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  expressionOutput_ = new QComboBox(tab);
  layout->addWidget(expressionOutput_);
  auto* row = new QHBoxLayout;
  expressionEdit_ = new QLineEdit(tab);
  auto* apply = new QPushButton(tr("&Apply"), tab);
  row->addWidget(expressionEdit_);
  row->addWidget(apply);
  layout->addLayout(row);
  formsLabel_ = new QLabel(tab);
  formsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  formsLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  formsLabel_->setWordWrap(true);
  layout->addWidget(formsLabel_, 1);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyExpressionClick(); });
  connect(expressionEdit_, &QLineEdit::returnPressed, this, [this] { ApplyExpressionClick(); });
  // Clearing and refilling the box changes its index too. Those signals are ignored while
  // refreshing_ is set, and Refresh calls ShowForms itself once the box is complete.
  connect(expressionOutput_, &QComboBox::currentIndexChanged, this, [this] {
    if (!refreshing_) ShowForms();
  });
  return tab;
}

QWidget* TCombinationalForm::MakeMapTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* row = new QHBoxLayout;
  mapOutput_ = new QComboBox(tab);
  mapForm_ = new QComboBox(tab);
  // ShowMap goes by the position of these items: index 0 means the sum, any other the product.
  mapForm_->addItems({tr("Sum of products"), tr("Product of sums")});
  row->addWidget(mapOutput_);
  row->addWidget(mapForm_);
  layout->addLayout(row);
  auto* scroll = new QScrollArea(tab);
  mapView_ = new TKarnaughView;
  scroll->setWidget(mapView_);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll, 1);
  for (QComboBox* box : {mapOutput_, mapForm_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (!refreshing_) ShowMap();
    });
  }
  return tab;
}

QWidget* TCombinationalForm::MakeBuildTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  gateChoice_ = new QButtonGroup(tab);
  // QT_TR_NOOP only marks the strings for translation; the tr call in the loop looks up the
  // translated text.
  const std::pair<const char*, TGateChoice> choices[] = {
      {QT_TR_NOOP("AND, OR and NOT gates"), TGateChoice::AndOrNot},
      {QT_TR_NOOP("NAND gates only"), TGateChoice::NandOnly},
      {QT_TR_NOOP("NOR gates only"), TGateChoice::NorOnly}};
  for (const auto& [label, gates] : choices) {
    auto* button = new QRadioButton(tr(label), tab);
    // The button's id is the enum value, which lets the checked id be cast straight back to a
    // TGateChoice below.
    gateChoice_->addButton(button, static_cast<int>(gates));
    layout->addWidget(button);
  }
  // Looks the button up by id, so one of the choices must have the value 0, or button returns
  // null. With one button checked in an exclusive group, checkedId does not give -1.
  gateChoice_->button(0)->setChecked(true);
  auto* build = new QPushButton(tr("&Build Circuit"), tab);
  auto* insert = new QPushButton(tr("&Insert Into Shown Level"), tab);
  layout->addWidget(build);
  layout->addWidget(new QLabel(tr("The circuit opens as a new untitled circuit.")));
  layout->addWidget(insert);
  layout->addWidget(
      new QLabel(tr("The circuit goes below what the level shown holds, as one step "
                    "that Undo takes back.")));
  layout->addStretch();
  // Reads the choice at the time of the click. The connections capture this lambda by copy,
  // because it is local to the method.
  auto chosen = [this] { return static_cast<TGateChoice>(gateChoice_->checkedId()); };
  connect(build, &QPushButton::clicked, this, [this, chosen] { BuildClick(chosen()); });
  connect(insert, &QPushButton::clicked, this, [this, chosen] { InsertClick(chosen()); });
  return tab;
}

// ---------------------------------------------------------------------------------------------
// Showing the table

void TCombinationalForm::Refresh() {
  // Set while the combo boxes are refilled, as clear and addItem move the current index and would
  // otherwise redraw the forms and the map from half-filled boxes.
  refreshing_ = true;
  model_->Reload();
  for (bool outputs : {false, true}) {
    QListWidget& list = outputs ? *outputList_ : *inputList_;
    // Changing an item's flags emits itemChanged. Unblocked, that would run NamesEdited on a
    // half-filled list and enter Refresh again.
    const QSignalBlocker quiet(list);
    const int current = list.currentRow();
    list.clear();
    for (const std::string& name : outputs ? table_.Outputs() : table_.Inputs()) {
      auto* item = new QListWidgetItem(Text(name), &list);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Keeps the selected row across the refill, cut to the new length: row 3 becomes row 1 if two
    // items are left. With no selection, -1 stays -1.
    list.setCurrentRow(std::min(current, list.count() - 1));
  }
  // A table of up to 1024 rows, as 10 inputs give (2^10), is written out as text. For a larger one
  // the box is left empty.
  tableText_->setPlainText(table_.RowCount() <= 1024 ? Text(TableText(table_)) : QString());
  for (QComboBox* box : {expressionOutput_, mapOutput_}) {
    const int current = box->currentIndex();
    box->clear();
    for (const std::string& name : table_.Outputs())
      box->addItem(Text(name));
    // An index of -1, as before the first fill, becomes 0. The table must have at least one output
    // here, because clamp needs its lower bound not to exceed the upper.
    box->setCurrentIndex(std::clamp(current, 0, box->count() - 1));
  }
  refreshing_ = false;
  ShowForms();
  ShowMap();
}

void TCombinationalForm::ShowForms() {
  const int output = expressionOutput_->currentIndex();
  // An empty box has the index -1, which must not be cast to an unsigned column number.
  if (output < 0) return;
  const auto index = static_cast<std::size_t>(output);
  const TMinimalForm sum = MinimalSum(table_, index);
  const TMinimalForm product = MinimalProduct(table_, index);
  // Puts the minimal sum into the edit, so an expression the user has applied comes back in its
  // simplified form.
  expressionEdit_->setText(Text(PlainText(sum, table_.Inputs())));
  formsLabel_->setText(Text(FormsText(table_.Outputs()[index], table_.Inputs(), sum, product)));
}

void TCombinationalForm::ShowMap() {
  const int output = mapOutput_->currentIndex();
  const std::size_t inputs = table_.InputCount();
  // A map is drawn just for input counts from kMinMapInputs to kMaxMapInputs. Outside them the
  // view is given no map, so that it does not go on showing the previous table's.
  if (output < 0 || inputs < kMinMapInputs || inputs > kMaxMapInputs) {
    mapView_->SetMap(std::nullopt);
    return;
  }
  const auto index = static_cast<std::size_t>(output);
  const TMinimalForm form =
      mapForm_->currentIndex() == 0 ? MinimalSum(table_, index) : MinimalProduct(table_, index);
  mapView_->SetMap(MakeKarnaughMap(table_, index, form));
}

// ---------------------------------------------------------------------------------------------
// Commands

void TCombinationalForm::FromShownLevelClick() {
  if (!shownLevelTable_) return;
  Guarded([this] { SetTable(shownLevelTable_()); });
}

void TCombinationalForm::NewTableClick() {
  // The spin boxes keep the counts within 1 to kMaxTableInputs and 1 to 16. The current table is
  // replaced without asking.
  SetTable(TTruthTable(DefaultNames(static_cast<std::size_t>(newInputs_->value()), true),
                       DefaultNames(static_cast<std::size_t>(newOutputs_->value()), false)));
}

void TCombinationalForm::ApplyTableTextClick() {
  Guarded([this] { SetTable(TableFromText(tableText_->toPlainText().toStdString())); });
}

void TCombinationalForm::ApplyExpressionClick() {
  const int output = expressionOutput_->currentIndex();
  if (output < 0) return;
  Guarded([this, output] {
    const auto index = static_cast<std::size_t>(output);
    try {
      // Evaluates the text as a table of its own with the same inputs and this one output, hence
      // column 0 below. Rows are paired by index, and the other outputs keep their values. If the
      // text does not parse, the copying loop is never reached: table_ stays as it was and the
      // typed text remains for the user to correct.
      const TTruthTable typed = TableFromExpressions(
          table_.Inputs(), {{table_.Outputs()[index], expressionEdit_->text().toStdString()}});
      for (std::size_t row = 0; row < table_.RowCount(); ++row)
        table_.Set(row, index, typed.At(row, 0));
    } catch (const ELogicText& error) {
      // Adds the position to the reason and throws again, as an exception that Guarded catches and
      // shows.
      throw std::invalid_argument("The expression, column " + std::to_string(error.Column) + ": " +
                                  error.Reason);
    }
    Refresh();
  });
}

void TCombinationalForm::MoveClick(bool outputs, int step) {
  QListWidget& list = outputs ? *outputList_ : *inputList_;
  const int from = list.currentRow();
  const int to = from + step;
  // Nothing happens with no row selected, with the first row moved up or with the last moved down.
  if (from < 0 || to < 0 || to >= list.count()) return;
  std::vector<std::size_t> inputOrder(table_.InputCount()), outputOrder(table_.OutputCount());
  std::iota(inputOrder.begin(), inputOrder.end(), std::size_t{0});
  std::iota(outputOrder.begin(), outputOrder.end(), std::size_t{0});
  // Swaps two neighbours in one order and leaves the other as it is. Moving input 1 of four down
  // turns 0, 1, 2, 3 into 0, 2, 1, 3.
  std::swap((outputs ? outputOrder : inputOrder)[static_cast<std::size_t>(from)],
            (outputs ? outputOrder : inputOrder)[static_cast<std::size_t>(to)]);
  Guarded([&] { SetTable(Rearranged(table_, inputOrder, outputOrder)); });
  // Refresh has put the selection back on the old row number, so it is moved on to follow the
  // item. Repeated clicks then carry the same name further.
  list.setCurrentRow(to);
}

void TCombinationalForm::NamesEdited() {
  Guarded([this] {
    try {
      // Takes the names from both lists, although one item was edited, because Renamed wants the
      // full set.
      SetTable(Renamed(table_, NamesIn(*inputList_), NamesIn(*outputList_)));
    } catch (...) {
      Refresh();  // the old names come back
      // Thrown again so that Guarded shows the reason; the Refresh before it leaves the status
      // line alone.
      throw;
    }
  });
}

void TCombinationalForm::BuildClick(TGateChoice gates) {
  Guarded([this, gates] {
    // The receiver is checked first, so no circuit is built when there is nobody to take it. The
    // unique_ptr hands ownership to the receiver, and an exception from either call ends up in the
    // status line.
    if (OpenCircuit) OpenCircuit(BuildTableCircuit(table_, gates));
  });
}

void TCombinationalForm::InsertClick(TGateChoice gates) {
  Guarded([this, gates] {
    if (InsertCircuit) InsertCircuit(BuildTableCircuit(table_, gates));
  });
}

}  // namespace velmora
