#pragma once

// The words of a memory device as a table of addresses and contents, shown and edited in binary
// or hexadecimal. The model reads a word only when its row is drawn, so that a memory of any size
// shows at once.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>

namespace velmora {

class TMemoryDevice;

class TMemoryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { AddressColumn = 0, ContentsColumn = 1 };

  using QAbstractTableModel::QAbstractTableModel;

  // The memory shown, or none; it must stay in existence while it is shown.
  void SetDevice(TMemoryDevice* memory);
  TMemoryDevice* Device() const { return memory_; }
  void SetHexadecimal(bool hexadecimal);
  bool Hexadecimal() const { return hexadecimal_; }
  // The words have changed behind the model's back.
  void ContentsChanged();

  // What a word shows and is edited as: DataLines binary digits, or a quarter as many hex digits.
  QString WordText(int address) const;
  int DigitLimit() const;
  bool IsDigit(QChar c) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Stores an edited text in its word; an empty text stores 0.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // A word was stored by the user.
  std::function<void()> OnWordStored;

 private:
  TMemoryDevice* memory_ = nullptr;
  bool hexadecimal_ = false;
};

// The in-place editor of a word: it takes only the digits of the radix, and no more of them than
// a word holds once the typed digits replace the selected ones, as in any text field. Enter, Up
// and Down store the word, Up and Down then move to the row above or below; leaving the cell in
// any other way stores nothing.
class TMemoryWordDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TMemoryWordDelegate(TMemoryTableModel& model, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 signals:
  // A word was stored by Up (-1) or Down (+1): the current row should move by that much.
  void StepRequested(int rows);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Store(QWidget& editor, int rows);

  TMemoryTableModel& model_;
  bool storing_ = false;  // only a store asked for by a key reaches the word
};

}  // namespace velmora
