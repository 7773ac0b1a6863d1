/*
 * Shows one memory device's words in a table and keeps table, device and listener in step. Edits
 * reach the device through the table model, while clearing and loading act on the device directly
 * and then tell the model to refresh. All three ways end in ContentsEdited, which informs the
 * owner through OnContentsEdited. The window holds a plain pointer to the device by way of the
 * model, so Release has to come before the device is deleted. Menu entries and tool buttons lead
 * to the same command methods.
 */
#include "devices/ui/EditMemoryDlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "devices/cMemory.h"
#include "devices/cMemoryMap.h"
#include "devices/ui/cDialogParts.h"
#include "devices/ui/cMemoryTable.h"
#include "platform/cFilePaths.h"
#include "platform/cHelpViewer.h"
#include "platform/cModalDialogs.h"
#include "platform/cWindowTitle.h"

namespace velmora {

namespace {

// Only marked for translation here; tr() looks it up when the question is asked, in the language
// then in use.
const char* const kClearQuestion =
    QT_TRANSLATE_NOOP("velmora::TEditContentsDialog", "Clear all memory contents?");
const QColor kTableColour(255, 255, 234);

// Opening accepts only a file that exists, while saving also accepts a new name. A name typed
// without a suffix gets "map".
QFileDialog* MapDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
  auto* dialog =
      new QFileDialog(parent, title, QString(), TEditContentsDialog::tr("Memory Files (*.map)"));
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QStringLiteral("map"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  return dialog;
}

}  // namespace

TEditContentsDialog::TEditContentsDialog(QWidget* parent)
    : QDialog(parent),
      model_(new TMemoryTableModel(this)),
      table_(new QTableView),
      binary_(new QRadioButton(tr("Binary"))),
      hexadecimal_(new QRadioButton(tr("Hexadecimal"))),
      openDialog_(MapDialog(this, tr("Open Memory Map"), QFileDialog::AcceptOpen)),
      saveDialog_(MapDialog(this, tr("Save Memory Map"), QFileDialog::AcceptSave)) {
  setWindowTitle(tr("Memory Contents"));
  saveDialog_->selectFile(QStringLiteral("Memory"));

  // A word stored in the table is reported in the same way as clearing or loading.
  model_->OnWordStored = [this] { ContentsEdited(); };
  auto* delegate = new TMemoryWordDelegate(*model_, this);
  // The delegate asks for a move by a number of rows, and StepRow turns that into a new current
  // row.
  connect(delegate, &TMemoryWordDelegate::StepRequested, this, [this](int rows) { StepRow(rows); });
  table_->setModel(model_);
  table_->setItemDelegate(delegate);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(16);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->setColumnWidth(TMemoryTableModel::AddressColumn, 60);
  table_->setColumnWidth(TMemoryTableModel::ContentsColumn, 185);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  QPalette colours = table_->palette();
  colours.setColor(QPalette::Base, kTableColour);
  table_->setPalette(colours);
  // Both columns, the scroll bar that is always visible and the frame on either side make up the
  // whole width. The horizontal scroll bar is off, so a change to a column width has to be
  // repeated here.
  table_->setFixedWidth(60 + 185 + table_->verticalScrollBar()->sizeHint().width() +
                        2 * table_->frameWidth());
  table_->setMinimumHeight(260);

  binary_->setChecked(true);
  auto* radixes = new QButtonGroup(this);
  radixes->addButton(binary_);
  radixes->addButton(hexadecimal_);
  // The two buttons exclude each other, so this one signal covers both directions: choosing Binary
  // arrives as false.
  connect(hexadecimal_, &QRadioButton::toggled, this,
          [this](bool on) { model_->SetHexadecimal(on); });

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  // OK closes the window just as the Close command does, and does not go through accept().
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);

  auto* radixRow = new QHBoxLayout;
  radixRow->addWidget(binary_);
  radixRow->addWidget(hexadecimal_);
  radixRow->addStretch();
  radixRow->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  // Must come before the two findChild calls, which fetch the menu bar and tool bar created there
  // as children of this dialog.
  CreateMenus();
  layout->setMenuBar(findChild<QMenuBar*>());
  layout->addWidget(findChild<QToolBar*>());
  layout->addWidget(table_);
  layout->addLayout(radixRow);
  KeepTitleWhole(*this, *layout);
}

void TEditContentsDialog::CreateMenus() {
  auto* menus = new QMenuBar(this);
  auto* tools = new QToolBar(this);
  // Builds an action that calls one member function. The object name is the key by which Command()
  // finds it later.
  auto add = [this](const char* name, const QString& caption,
                    void (TEditContentsDialog::*command)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            GuardedHandler(*this, [this, command] { (this->*command)(); }));
    return action;
  };
  QAction* clear = add("ClearMemory", tr("C&lear Memory"), &TEditContentsDialog::ClearMemory);
  QAction* open = add("OpenMemoryMap", tr("&Open..."), &TEditContentsDialog::OpenMemoryMap);
  QAction* save = add("SaveMemoryMap", tr("&Save"), &TEditContentsDialog::SaveMemoryMap);
  QMenu* file = menus->addMenu(tr("&File"));
  file->addActions({clear, open, save});
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close"));
  connect(close, &QAction::triggered, this, &QDialog::close);
  QAction* help = menus->addMenu(tr("&Help"))->addAction(tr("&Help Topics..."));
  help->setObjectName(QStringLiteral("MemoryHelpTopics"));
  connect(help, &QAction::triggered, this,
          [] { ShowHelpTopic(QStringLiteral("MemoryContentsWindow.htm")); });

  const struct {
    QAction* Command;
    const char* Hint;
    QStyle::StandardPixmap Icon;
  } toolButtons[] = {{clear, QT_TR_NOOP("New"), QStyle::SP_FileIcon},
                     {open, QT_TR_NOOP("Open"), QStyle::SP_DialogOpenButton},
                     {save, QT_TR_NOOP("Save"), QStyle::SP_DialogSaveButton}};
  // Each tool button is an action of its own, with an icon and a hint, that triggers the menu
  // action. The command is thus connected in one place, and the menu entry keeps its text without
  // an icon.
  for (const auto& button : toolButtons) {
    auto* tool = new QAction(style()->standardIcon(button.Icon), QString(), this);
    tool->setToolTip(tr(button.Hint));
    connect(tool, &QAction::triggered, button.Command, &QAction::trigger);
    tools->addAction(tool);
  }
}

QAction* TEditContentsDialog::Command(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

// A null device empties the model and leaves the radix buttons alone. Otherwise the first word
// becomes current.
void TEditContentsDialog::SetDevice(TMemoryDevice* memory) {
  model_->SetDevice(memory);
  if (memory == nullptr) return;
  // A hexadecimal digit stands for four bits, so a memory with 4 data lines can use that radix and
  // one with 2 cannot. Checking Binary then also switches the model back, through the toggled
  // signal of the other button.
  const bool hexadecimal = memory->DataLines() > 3;
  hexadecimal_->setEnabled(hexadecimal);
  if (!hexadecimal) binary_->setChecked(true);
  MakeCurrent(0);
}

TMemoryDevice* TEditContentsDialog::Device() const {
  return model_->Device();
}

// SetDevice(nullptr) makes the model drop its pointer, after which the device may be deleted.
void TEditContentsDialog::Release() {
  hide();
  SetDevice(nullptr);
}

// The refresh runs even when the row stays the same, because a step may have changed the words.
// The row is set only when it differs, which leaves the user's scroll position alone while the
// address does not move.
void TEditContentsDialog::FollowAddress() {
  TMemoryDevice* memory = Device();
  if (memory == nullptr) return;
  model_->ContentsChanged();
  if (table_->currentIndex().row() != memory->LastAddress()) MakeCurrent(memory->LastAddress());
}

// Row numbers serve as addresses. One that the model has no row for is ignored, so stepping up
// from row 0 asks for row -1 and stays where it is.
void TEditContentsDialog::MakeCurrent(int address) {
  const QModelIndex word = model_->index(address, TMemoryTableModel::ContentsColumn);
  if (!word.isValid()) return;
  table_->setCurrentIndex(word);
  table_->scrollTo(word);
}

void TEditContentsDialog::StepRow(int rows) {
  MakeCurrent(table_->currentIndex().row() + rows);
}

void TEditContentsDialog::ClearMemory() {
  if (Device() == nullptr) return;
  // Anything but Yes, including closing the question, leaves the memory untouched.
  if (ShowMessageBox(TMessageKind::Confirm, tr(kClearQuestion), QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::NoButton, this) != QMessageBox::Yes) {
    return;
  }
  Device()->ClearContents();
  model_->ContentsChanged();
  ContentsEdited();
}

// A file that is no memory map changes nothing; one that ends early keeps the words it had.
void TEditContentsDialog::OpenMemoryMap() {
  // Without a device the condition ends before the file dialog is run.
  if (Device() == nullptr || !RunFileDialogWith(RunFileDialog, *openDialog_)) return;
  try {
    LoadMemoryMap(*Device(), ToPath(openDialog_->selectedFiles().value(0)));
  } catch (const std::exception& error) {
    ShowMessageBox(TMessageKind::Error, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                   QMessageBox::NoButton, this);
  }
  // Also reached after an error, because a file that ends early has already replaced some words.
  model_->ContentsChanged();
  ContentsEdited();
}

void TEditContentsDialog::ContentsEdited() {
  // Calling an empty std::function would throw, so the window also works with no listener set.
  if (OnContentsEdited) OnContentsEdited();
}

void TEditContentsDialog::SaveMemoryMap() {
  if (Device() == nullptr || !RunFileDialogWith(RunFileDialog, *saveDialog_)) return;
  // The namespace is needed: inside the class the plain name means this method, which hides the
  // free function. An exception from it is not caught here and passes to the caller, for the menu
  // the handler wrapped in CreateMenus.
  velmora::SaveMemoryMap(*Device(), ToPath(saveDialog_->selectedFiles().value(0)));
}

}  // namespace velmora
