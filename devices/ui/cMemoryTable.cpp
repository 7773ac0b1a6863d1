/*
 * Presents the words of a memory as a table of addresses and editable contents, in binary or
 * hexadecimal. The delegate's editor admits only digits of the current radix; Enter, Up or Down
 * sends its text through Store and setModelData to the model's setData, which checks it again and
 * writes the word. The model keeps no copy of the contents, so a change made elsewhere in the
 * memory has to be announced through ContentsChanged.
 */
#include "devices/ui/cMemoryTable.h"

#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "devices/cMemory.h"
#include "model/cUtils.h"

namespace velmora {

void TMemoryTableModel::SetDevice(TMemoryDevice* memory) {
  beginResetModel();
  // The swap lies between the two reset calls because the row count changes with the memory, and
  // views must drop their old indexes.
  memory_ = memory;
  endResetModel();
}

void TMemoryTableModel::SetHexadecimal(bool hexadecimal) {
  hexadecimal_ = hexadecimal;
  // Only the contents column depends on the radix; addresses are hexadecimal in both modes.
  ContentsChanged();
}

void TMemoryTableModel::ContentsChanged() {
  // Without rows there is no last index to report.
  if (rowCount() == 0) return;
  emit dataChanged(index(0, ContentsColumn), index(rowCount() - 1, ContentsColumn));
}

// Needs a memory to be set; data checks that before calling. Both radixes start from the binary
// digits of the word.
QString TMemoryTableModel::WordText(int address) const {
  const std::string binary = IntToBin(memory_->ReadWord(address), memory_->DataLines());
  return QString::fromStdString(hexadecimal_ ? BinToHex(binary) : binary);
}

int TMemoryTableModel::DigitLimit() const {
  if (memory_ == nullptr) return 0;
  // A hexadecimal digit covers four data lines, so 8 lines allow 8 binary digits or 2 hexadecimal
  // ones.
  return hexadecimal_ ? memory_->DataLines() / 4 : memory_->DataLines();
}

bool TMemoryTableModel::IsDigit(QChar c) const {
  if (!hexadecimal_) return c == '0' || c == '1';
  return c.isDigit() || (c.toUpper() >= 'A' && c.toUpper() <= 'F');
}

int TMemoryTableModel::rowCount(const QModelIndex& parent) const {
  return memory_ == nullptr || parent.isValid() ? 0 : memory_->WordCount();
}

int TMemoryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TMemoryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || memory_ == nullptr) return {};
  const bool address = index.column() == AddressColumn;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Padded to four digits: row 26 is shown as $001A.
      return address ? QStringLiteral("$%1").arg(index.row(), 4, 16, QChar('0')).toUpper()
                     : WordText(index.row());
    case Qt::ForegroundRole:
      // The addresses cannot be chosen, yet they are not greyed.
      return address ? QVariant(QColor(Qt::black)) : QVariant();
    default:
      return {};
  }
}

QVariant TMemoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == AddressColumn ? tr("Address") : tr("Contents");
}

Qt::ItemFlags TMemoryTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.column() == AddressColumn) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TMemoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (memory_ == nullptr || role != Qt::EditRole || index.column() != ContentsColumn) return false;
  const QString text = value.toString();
  // Text may be shorter than the limit but not longer, and one wrong digit refuses it all, leaving
  // the word unchanged.
  if (text.size() > DigitLimit() ||
      !std::all_of(text.begin(), text.end(), [this](QChar c) { return IsDigit(c); })) {
    return false;
  }
  const std::string digits = text.toStdString();
  const std::string binary = hexadecimal_ ? HexToBin(digits) : digits;
  // An empty text stores 0. In hexadecimal, F becomes 1111 and is stored as 15.
  memory_->WriteWord(index.row(), binary.empty() ? 0 : BinToInt(binary));
  emit dataChanged(index, index);
  // Called only for words stored through the table, after the memory already holds the new value.
  if (OnWordStored) OnWordStored();
  return true;
}

TMemoryWordDelegate::TMemoryWordDelegate(TMemoryTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* TMemoryWordDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  // Typed and pasted text alike: the digits of the radix, no more of them than a word holds.
  const QString digit =
      model_.Hexadecimal() ? QStringLiteral("[0-9A-Fa-f]") : QStringLiteral("[01]");
  // The validator matches the whole text: 8 data lines in hexadecimal give [0-9A-Fa-f]{0,2}. Radix
  // and limit are read when the editor is made, and the editor owns the validator.
  editor->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("%1{0,%2}").arg(digit).arg(model_.DigitLimit())), editor));
  return editor;
}

void TMemoryWordDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  // The base delegate also commits when the editor loses the focus or on Tab. Those commits are
  // ignored here, so only Store changes the memory.
  if (storing_) QStyledItemDelegate::setModelData(editor, model, index);
}

void TMemoryWordDelegate::Store(QWidget& editor, int rows) {
  // The flag is up just while commitData is emitted, as the view answers it by calling
  // setModelData. The step comes last, once the word is stored and the editor told to close.
  storing_ = true;
  emit commitData(&editor);
  storing_ = false;
  emit closeEditor(&editor, QAbstractItemDelegate::NoHint);
  if (rows != 0) emit StepRequested(rows);
}

// Typed characters are judged by the editor's validator, on the text as it is once they
// replace the selection.
bool TMemoryWordDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(watched);
  if (editor == nullptr || event->type() != QEvent::KeyPress) {
    return QStyledItemDelegate::eventFilter(watched, event);
  }
  switch (static_cast<const QKeyEvent&>(*event).key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Store(*editor, 0);
      // Returning true keeps the key from the base filter and the line edit, which would otherwise
      // handle it a second time.
      return true;
    case Qt::Key_Up:
      Store(*editor, -1);
      return true;
    case Qt::Key_Down:
      Store(*editor, 1);
      return true;
    default:
      return QStyledItemDelegate::eventFilter(watched, event);
  }
}

}  // namespace velmora
