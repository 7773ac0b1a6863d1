#pragma once

// PartsUnit.h: TPartsForm, the Parts Centre.
// Layer: the tool windows, above the editor widgets and below the application.
//
// The Parts Centre browses the macro library, one folder at a time: its subfolders and macro
// files, by file name or by the name stored in each file. It never changes the circuit: it asks
// the main window to open a macro or view a datasheet, and drags macro files onto the canvas.

#include <QListWidget>
#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/cPartsFolder.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QLabel;
class QMenu;

namespace velmora {

// The list of the Parts Centre: drags carry the macro file as a local file address.
class TPartsList : public QListWidget {
  Q_OBJECT

 public:
  using QListWidget::QListWidget;

  // The role of a macro item's full path, which a drag carries.
  static constexpr int PathRole = Qt::UserRole + 1;

  // What a drag of the item carries: the address of its file.
  QMimeData* DragDataFor(const QListWidgetItem& item) const;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  void startDrag(Qt::DropActions supportedActions) override;
};

// A top folder of the library, as "Parts Centre Root" offers it.
struct TPartsRoot {
  QString Caption;
  QString Folder;
  bool ReadOnly = false;  // the program's own: nothing in it is deleted, and it is never made
};

class TPartsForm : public QMainWindow {
  Q_OBJECT

 public:
  enum TViewStyle { vsMacroName, vsLargeIcons, vsSmallIcons };

  explicit TPartsForm(QWidget* parent = nullptr);

  // The library's top folder: the current folder becomes it and is listed. The browser never
  // leaves it, as the file system resolves it.
  void SetRoot(const QString& path);
  // The library's top folders, offered by "Parts Centre Root"; the first is listed.
  void SetRoots(std::vector<TPartsRoot> roots);
  // Lists the top of a root; a writable one that does not exist yet is made first.
  void ChooseRoot(std::size_t index);
  const std::vector<TPartsRoot>& Roots() const { return roots_; }
  std::size_t RootIndex() const { return rootIndex_; }
  // Lists the current folder again, after a save or a delete.
  void Relist();
  // Goes to a folder: a name in the current folder, "..", or an absolute path. A folder outside
  // the root is not entered.
  void GoToFolder(const QString& folder);

  QString RootFolder() const;
  QString CurrentFolder() const;
  TViewStyle ViewStyle() const { return style_; }
  void SetViewStyle(TViewStyle style);
  bool StatusBarShown() const;
  void ShowStatusBar(bool show);

  TPartsList& List() const { return *list_; }
  QLineEdit& Filter() const { return *filter_; }
  // The record of a list item.
  const TFileData& DataOf(const QListWidgetItem& item) const;
  // The picture of a macro item's outline, as its tooltip shows it; a null image for a folder
  // or a file that cannot be read.
  QImage OutlinePicture(const QListWidgetItem& item) const;
  // The tooltip, while it is shown.
  QWidget* OutlineTip() const { return outlineTip_->isVisible() ? outlineTip_ : nullptr; }

  // Requests to the main window.
  std::function<void(const std::string& datasheet, const std::string& contextId)> OnViewDatasheet;
  std::function<void(const QString& path)> OnOpenForEditing;

  // Handlers.
  void SpeedChangeLevelClick() { EnterFolder(".."); }
  void SpeedRootClick() { EnterFolder(root_); }
  void EditMacroClick();
  void PopDeleteClick();
  void PopViewDatasheetClick();
  void HelpTopicsClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreateOutlineTip();
  void EnterFolder(const std::filesystem::path& folder);
  void EnterFolderLater(const TFileData& record);
  void FillList();
  void ApplyCaptions();
  void ApplyFilter();
  void UpdateEditButton();
  const TFileData* SelectedMacro() const;
  std::filesystem::path PathOf(const TFileData& record) const;
  // The path as the text that the main window opens, when the text names the same file.
  std::optional<QString> TextPathOf(const TFileData& record) const;
  void ListPressed(QListWidgetItem* item);
  void ListDblClick(QListWidgetItem* item);
  void ListChange();
  void ShowItemMenu(const QPoint& at);
  void ShowOutlineTip(const QPoint& at);
  void HideOutlineTip();

  std::vector<TPartsRoot> roots_;
  std::size_t rootIndex_ = 0;
  std::filesystem::path root_;  // roots_[rootIndex_], as the file system resolves it
  std::filesystem::path current_;
  TViewStyle style_ = vsMacroName;
  std::vector<TFileData> records_;  // by the index kept in each item
  std::string menuDatasheet_;
  std::string menuContextId_;

  QLineEdit* filter_;
  TPartsList* list_;
  QAction* editMacro_ = nullptr;
  QAction* upOneLevel_ = nullptr;
  QAction* viewMacroName_ = nullptr;
  QAction* viewLarge_ = nullptr;
  QAction* viewSmall_ = nullptr;
  QAction* viewStatusBar_ = nullptr;
  QMenu* rootMenu_ = nullptr;
  QActionGroup* rootChoices_ = nullptr;  // one checked: the root shown
  QMenu* itemMenu_ = nullptr;
  QAction* popDelete_ = nullptr;
  QAction* popViewDatasheet_ = nullptr;
  // The tooltip of a macro: its name over a picture of its outline, shown while the pointer stays
  // on the item.
  QWidget* outlineTip_ = nullptr;
  QLabel* tipCaption_ = nullptr;
  QLabel* tipPicture_ = nullptr;
  QRect tipItem_;
};

}  // namespace velmora
