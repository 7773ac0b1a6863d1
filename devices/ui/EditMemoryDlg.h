#pragma once

// The "Memory Contents" window: the words of one memory device, edited one at a time in binary or
// hexadecimal, cleared, and loaded from and saved to memory map files. It is not modal; after
// every simulation step it moves to the address the memory used last. Made once and kept.

#include <QDialog>
#include <functional>

#include "platform/cFilePaths.h"

class QAction;
class QFileDialog;
class QRadioButton;
class QTableView;

namespace velmora {

class TMemoryDevice;
class TMemoryTableModel;

class TEditContentsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TEditContentsDialog(QWidget* parent = nullptr);

  // The memory shown, or none. Whoever deletes the memory must first take it away from here
  // (Release).
  void SetDevice(TMemoryDevice* memory);
  TMemoryDevice* Device() const;
  // Closes the window and forgets the memory.
  void Release();
  // Makes the memory's last address the current row, and shows the words as they are now.
  void FollowAddress();

  // The commands of the File menu and the tool row.
  void ClearMemory();
  void OpenMemoryMap();
  void SaveMemoryMap();

  // The user changed the words: stored one, cleared them or read a memory map.
  std::function<void()> OnContentsEdited;
  // Runs the memory map dialogs, so that they start where the user's file dialogs were last used.
  TFileDialogRunner RunFileDialog;

  // The parts, for tests.
  QTableView* Table() const { return table_; }
  QRadioButton* BinaryButton() const { return binary_; }
  QRadioButton* HexadecimalButton() const { return hexadecimal_; }
  QAction* Command(const char* name) const;

 private:
  void CreateMenus();
  void StepRow(int rows);
  void MakeCurrent(int address);
  void ContentsEdited();

  TMemoryTableModel* model_;
  QTableView* table_;
  QRadioButton* binary_;
  QRadioButton* hexadecimal_;
  QFileDialog* openDialog_;
  QFileDialog* saveDialog_;
};

}  // namespace velmora
