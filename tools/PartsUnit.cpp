/*
 * Runs a window that lists the folders and macro files below a chosen root, where a macro can be
 * dragged out, opened, deleted or previewed. ChooseRoot, GoToFolder and Relist end in EnterFolder,
 * which settles current_ and has FillList read the folder. FillList replaces records_, and a list
 * item carries the index of its record, so a reference from DataOf or a pointer from SelectedMacro
 * lasts only until the next listing. View styles and the filter work on those records without
 * reading the folder again. Opening a macro or a datasheet is left to the hooks OnOpenForEditing
 * and OnViewDatasheet.
 */
#include "tools/PartsUnit.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/cSurfaceHost.h"
#include "persistence/cCircuitFile.h"
#include "platform/cCursors.h"
#include "platform/cFilePaths.h"
#include "platform/cHelpViewer.h"
#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"
#include "platform/cWin1252.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// The macro only marks the text for the translation tools; the translation is looked up by tr()
// where the message is shown.
const char* const kDeleteQuestion =
    QT_TRANSLATE_NOOP("velmora::TPartsForm", "Are you sure you want to delete this macro?");
const char* const kDeleteFailed =
    QT_TRANSLATE_NOOP("velmora::TPartsForm", "Unable to delete this macro.");
const char* const kNameNotText = QT_TRANSLATE_NOOP(
    "velmora::TPartsForm",
    "This macro cannot be opened: its file name is not UTF-8 text. Rename the file to open it.");
// The item data under this role is the index into records_, set by FillList and read back by
// DataOf.
constexpr int kRecordRole = Qt::UserRole;
// The margin is in the outline's own units, added on each side before scaling, so it shrinks along
// with a large outline.
constexpr int kOutlineMargin = 6;
constexpr int kLargestOutline = 320;  // a larger outline is scaled down in the tooltip

// Names from the file system as text: bytes that are not UTF-8 show escaped.
QString ShownText(std::string_view bytes) {
  return QString::fromUtf8(ShownFileName(bytes));
}
QString FileText(const TFileData& record) {
  return QString::fromUtf8(FileCaption(record));
}
// The name of the macro-name view: the one the file stores, or else its file name.
QString MacroName(const TFileData& record) {
  // A stored name is held as Windows-1252 bytes, while a file name is bytes from the file system,
  // so the two need different conversions.
  return record.DisplayName.empty() ? FileText(record) : FromWin1252(record.DisplayName);
}

// The outline at its own size, or scaled down to kLargestOutline: the picture takes no more
// memory than that, however large the outline claims to be.
QImage OutlineImage(const TMacro& macro, const TRect& bounds) {
  // Working in double keeps bounds that lie far apart from overflowing an integer subtraction.
  const double width = static_cast<double>(bounds.Right) - bounds.Left + 2 * kOutlineMargin;
  const double height = static_cast<double>(bounds.Bottom) - bounds.Top + 2 * kOutlineMargin;
  // One factor for both directions keeps the proportions, and the cap of 1.0 keeps small outlines
  // from being enlarged. An outline 628 by 308 becomes 640 by 320 with its margins, so the scale
  // is 0.5 and the picture 320 by 160.
  const double scale = std::min(1.0, kLargestOutline / std::max(width, height));
  // A long, thin outline could round to a height or width of 0, which would give a null image; at
  // least one pixel is kept.
  QImage picture(std::max(1, qRound(width * scale)), std::max(1, qRound(height * scale)),
                 QImage::Format_RGB32);
  // The image is null if its memory could not be had; the caller then shows the caption without a
  // picture.
  if (picture.isNull()) return {};
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.scale(scale, scale);
  TQtCanvas canvas(painter);
  canvas.Smooth = true;
  // The view starts one margin outside the top left corner of the bounds, which matches the
  // margins counted in the size above.
  canvas.ViewOrigin = {bounds.Left - kOutlineMargin, bounds.Top - kOutlineMargin};
  macro.Paint(canvas);
  return picture;
}

// Images of the item kinds: a folder, a macro file in the file-name views, and in the macro-name
// view a macro with and without a datasheet.
enum TImage { imFolder, imMacroFile, imMacroDatasheet, imMacro };

// A chip: a body with pins on both sides; the datasheet variant carries a page on it.
QIcon ChipIcon(int size, bool datasheet, QColor body) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The chip is laid out on a grid of 16 by 16 units, so the same numbers serve every size: at 32
  // pixels a unit is 2 pixels.
  const qreal unit = size / 16.0;
  painter.setPen(QPen(Qt::black, unit));
  // The pins lie at heights 4, 8 and 12. They end at x = 4 and start at x = 12, just where the
  // edges of the body are drawn.
  for (int pin = 0; pin < 3; ++pin) {
    const qreal y = (4 + pin * 4) * unit;
    painter.drawLine(QPointF(1 * unit, y), QPointF(4 * unit, y));
    painter.drawLine(QPointF(12 * unit, y), QPointF(15 * unit, y));
  }
  painter.setBrush(body);
  painter.drawRect(QRectF(4 * unit, 2 * unit, 8 * unit, 12 * unit));
  if (datasheet) {
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 160), unit));
    painter.drawRect(QRectF(6 * unit, 5 * unit, 5 * unit, 7 * unit));
    painter.drawLine(QPointF(7 * unit, 7 * unit), QPointF(10 * unit, 7 * unit));
    painter.drawLine(QPointF(7 * unit, 9 * unit), QPointF(10 * unit, 9 * unit));
  }
  return QIcon(picture);
}

// The size counts only for the drawn chips; the folder icon comes from the desktop style, which
// brings its own sizes.
QIcon ImageIcon(TImage image, int size) {
  switch (image) {
    case imFolder:
      return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    case imMacroFile:
      return ChipIcon(size, false, QColor(60, 60, 60));
    case imMacroDatasheet:
      return ChipIcon(size, true, QColor(0, 64, 160));
    case imMacro:
      return ChipIcon(size, false, QColor(60, 60, 60));
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The list

QStringList TPartsList::mimeTypes() const {
  return {QStringLiteral("text/uri-list")};
}

// The caller takes over the new object: startDrag hands it to its QDrag, and mimeData returns it
// to Qt. The path under PathRole is set only for items that FillList makes draggable.
QMimeData* TPartsList::DragDataFor(const QListWidgetItem& item) const {
  auto* dragged = new QMimeData;
  dragged->setUrls({QUrl::fromLocalFile(item.data(PathRole).toString())});
  return dragged;
}

// Without exactly one item there is no data, and Qt takes a null result as nothing to drag.
QMimeData* TPartsList::mimeData(const QList<QListWidgetItem*>& items) const {
  return items.size() == 1 ? DragDataFor(*items.front()) : nullptr;
}

// The dragged macro is shown as the drop target while it is dragged, under the part-drag pointer.
void TPartsList::startDrag(Qt::DropActions) {
  QListWidgetItem* item = currentItem();
  // Folders lack the drag flag, and so do macros whose file name cannot be given as text; see
  // FillList.
  if (item == nullptr || !(item->flags() & Qt::ItemIsDragEnabled)) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(DragDataFor(*item));
  const QCursor cursor = CursorForNumber(crPartDrag);
  drag->setDragCursor(cursor.pixmap(), Qt::CopyAction);
  drag->setPixmap(item->icon().pixmap(iconSize()));
  // The bold font marks the item for as long as exec runs below.
  QFont font = item->font();
  font.setBold(true);
  item->setFont(font);
  drag->exec(Qt::CopyAction);
  font.setBold(false);
  // The drag runs its own event loop, in which the list may be refilled and the item deleted. The
  // pointer is therefore only compared with the current item before it is used.
  if (currentItem() == item) item->setFont(font);
}

// ---------------------------------------------------------------------------------------------
// The window

TPartsForm::TPartsForm(QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      filter_(new QLineEdit),
      list_(new TPartsList) {
  setObjectName(QStringLiteral("PartsCentre"));
  setWindowTitle(tr("Parts Centre"));
  filter_->setObjectName(QStringLiteral("PartsFilter"));
  filter_->setPlaceholderText(tr("Filter"));
  filter_->setClearButtonEnabled(true);
  connect(filter_, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });

  list_->setObjectName(QStringLiteral("PartsList"));
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setDragEnabled(true);
  list_->setDragDropMode(QAbstractItemView::DragOnly);
  // Without tracking, mouse moves would arrive only while a button is held, and eventFilter could
  // not hide the tooltip when the pointer leaves its item.
  list_->setMouseTracking(true);
  list_->viewport()->setCursor(Qt::PointingHandCursor);
  // Black on ivory on a light desktop; a dark one's own colours rule.
  const bool dark = list_->palette().color(QPalette::Base).lightness() < 128;
  // The placeholder takes the colours or nothing, so a dark desktop still gets the font and the
  // underline under the pointer.
  list_->setStyleSheet(
      QStringLiteral("QListWidget { %1font: 8pt \"Arial\"; }"
                     "QListWidget::item:hover { text-decoration: underline; }")
          .arg(dark ? QString() : QStringLiteral("background: #fffff0; color: black; ")));
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse and tooltip events of a scrolling view go to its viewport, so the filter is installed
  // there and not on the list itself.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::itemPressed, this, &TPartsForm::ListPressed);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TPartsForm::ListDblClick);
  connect(list_, &QListWidget::itemSelectionChanged, this, &TPartsForm::ListChange);
  connect(list_, &QWidget::customContextMenuRequested, this, &TPartsForm::ShowItemMenu);

  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(filter_);
  layout->addWidget(list_);
  setCentralWidget(centre);

  // The menus and the tool bar come before any folder is listed, since EnterFolder uses
  // upOneLevel_ and editMacro_, and SetRoots uses rootMenu_ and rootChoices_.
  CreateMenus();
  CreateToolBar();
  CreateOutlineTip();
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();
  SetViewStyle(vsMacroName);
  resize(220, 380);
}

void TPartsForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&Close"), this, &QWidget::hide);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  viewMacroName_ = view->addAction(tr("&Macro Name"), this, [this] { SetViewStyle(vsMacroName); });
  QMenu* fileName = view->addMenu(tr("&Filename"));
  viewLarge_ =
      fileName->addAction(tr("&Large Icons"), this, [this] { SetViewStyle(vsLargeIcons); });
  viewSmall_ =
      fileName->addAction(tr("&Small Icons"), this, [this] { SetViewStyle(vsSmallIcons); });
  view->addSeparator();
  viewStatusBar_ =
      view->addAction(tr("&Status Bar"), this, [this] { ShowStatusBar(!StatusBarShown()); });
  for (QAction* item : {viewMacroName_, viewLarge_, viewSmall_, viewStatusBar_})
    item->setCheckable(true);
  viewMacroName_->setObjectName(QStringLiteral("ViewMacroName"));
  viewLarge_->setObjectName(QStringLiteral("ViewLarge"));
  viewSmall_->setObjectName(QStringLiteral("ViewSmall"));
  viewStatusBar_->setObjectName(QStringLiteral("ViewStatusBar"));
  // Qt toggles a checkable action when it is clicked, so choosing the current view again would
  // take its mark away. The marks are therefore set from the real state each time the menu opens.
  connect(view, &QMenu::aboutToShow, this, [this] {
    viewMacroName_->setChecked(style_ == vsMacroName);
    viewLarge_->setChecked(style_ == vsLargeIcons);
    viewSmall_->setChecked(style_ == vsSmallIcons);
    viewStatusBar_->setChecked(StatusBarShown());
  });

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&Help Topics..."), this, &TPartsForm::HelpTopicsClick);

  itemMenu_ = new QMenu(this);
  popDelete_ = itemMenu_->addAction(tr("&Delete"), this, &TPartsForm::PopDeleteClick);
  popDelete_->setObjectName(QStringLiteral("PopDelete"));
  itemMenu_->addSeparator();
  itemMenu_->addAction(tr("&Edit Macro"), this, &TPartsForm::EditMacroClick)
      ->setObjectName(QStringLiteral("PopEditMacro"));
  // ShowItemMenu decides for each macro whether this entry is visible.
  popViewDatasheet_ =
      itemMenu_->addAction(tr("&View Datasheet..."), this, &TPartsForm::PopViewDatasheetClick);
  popViewDatasheet_->setObjectName(QStringLiteral("PopViewDatasheet"));
}

void TPartsForm::CreateOutlineTip() {
  // With the tooltip flag the frame is a window of its own that can reach beyond the form, while
  // the form as its parent still deletes it.
  outlineTip_ = new QFrame(this, Qt::ToolTip);
  outlineTip_->setObjectName(QStringLiteral("OutlineTip"));
  static_cast<QFrame*>(outlineTip_)->setFrameShape(QFrame::Box);
  outlineTip_->setPalette(QToolTip::palette());
  outlineTip_->setAutoFillBackground(true);
  tipCaption_ = new QLabel;
  // The caption comes from a file, so a name such as <b>7400</b> has to show as written and not be
  // taken for rich text.
  tipCaption_->setTextFormat(Qt::PlainText);
  QFont bold = tipCaption_->font();
  bold.setBold(true);
  tipCaption_->setFont(bold);
  tipPicture_ = new QLabel;
  auto* layout = new QVBoxLayout(outlineTip_);
  layout->setContentsMargins(4, 3, 4, 4);
  layout->addWidget(tipCaption_);
  layout->addWidget(tipPicture_);
}

void TPartsForm::CreateToolBar() {
  QToolBar* tools = addToolBar(tr("Parts Centre"));
  tools->setMovable(false);
  tools->setIconSize(QSize(16, 16));
  QStyle* look = style();
  editMacro_ = tools->addAction(ChipIcon(16, false, QColor(0, 96, 160)), tr("Edit Macro"), this,
                                &TPartsForm::EditMacroClick);
  upOneLevel_ = tools->addAction(look->standardIcon(QStyle::SP_FileDialogToParent),
                                 tr("Up One Level"), this, &TPartsForm::SpeedChangeLevelClick);
  QAction* root = tools->addAction(look->standardIcon(QStyle::SP_DirHomeIcon),
                                   tr("Parts Centre Root"), this, &TPartsForm::SpeedRootClick);
  editMacro_->setObjectName(QStringLiteral("SpeedEditMacro"));
  upOneLevel_->setObjectName(QStringLiteral("SpeedChangeLevel"));
  root->setObjectName(QStringLiteral("SpeedRoot"));
  editMacro_->setEnabled(false);
  upOneLevel_->setEnabled(false);
  // Pressed, the button returns to the top of the root shown; its arrow offers the others.
  rootMenu_ = new QMenu(this);
  rootMenu_->setObjectName(QStringLiteral("RootMenu"));
  // An action group is exclusive by default, so checking one root unchecks the one before.
  rootChoices_ = new QActionGroup(rootMenu_);
  root->setMenu(rootMenu_);
  if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(root))) {
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

// ---------------------------------------------------------------------------------------------
// Folders

void TPartsForm::SetRoot(const QString& path) {
  // A single root is treated as writable: ChooseRoot creates its folder if needed, and its macros
  // can be deleted.
  SetRoots({{QStringLiteral("Parts Centre"), path, false}});
}

void TPartsForm::SetRoots(std::vector<TPartsRoot> roots) {
  roots_ = std::move(roots);
  rootMenu_->clear();
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    // The action remembers the index and not the root itself, so the menu has to be rebuilt
    // whenever roots_ is replaced, in the same order.
    QAction* choice = rootMenu_->addAction(roots_[i].Caption, this, [this, i] { ChooseRoot(i); });
    choice->setObjectName(QStringLiteral("Root%1").arg(i));
    choice->setToolTip(roots_[i].Folder);
    choice->setCheckable(true);
    rootChoices_->addAction(choice);
  }
  ChooseRoot(0);
}

void TPartsForm::ChooseRoot(std::size_t index) {
  if (index >= roots_.size()) return;
  rootIndex_ = index;
  rootMenu_->actions().at(static_cast<int>(index))->setChecked(true);
  const TPartsRoot& chosen = roots_[index];
  const fs::path given = ToPath(chosen.Folder);
  std::error_code error;
  // A user's folder that cannot be made lists as empty; the next choice tries again.
  if (!chosen.ReadOnly) fs::create_directories(given, error);
  // canonical resolves links and dots but fails if the folder does not exist. It also sets the
  // error code anew, so a failed creation above does not count if the folder is there after all.
  const fs::path resolved = fs::canonical(given, error);
  root_ = !error && fs::is_directory(resolved, error) ? resolved : given;
  // current_ has to move to the new root first, because EnterFolder resolves its argument against
  // current_ and falls back on it.
  current_ = root_;
  EnterFolder(root_);
}

QString TPartsForm::RootFolder() const {
  return FromPath(root_);
}

QString TPartsForm::CurrentFolder() const {
  return FromPath(current_);
}

void TPartsForm::Relist() {
  EnterFolder(current_);
}

void TPartsForm::GoToFolder(const QString& folder) {
  EnterFolder(ToPath(folder));
}

void TPartsForm::EnterFolder(const fs::path& folder) {
  // Joining an absolute path gives that path alone, so this takes both a full path and a name
  // relative to the folder listed. From /parts/ttl, "gates" leads to /parts/ttl/gates and
  // /parts/cmos to itself. A target that FolderInside does not accept leaves current_ as it is,
  // and the list is simply read again.
  if (std::optional<fs::path> target = FolderInside(root_, current_ / folder)) {
    current_ = std::move(*target);
  } else if (!FolderInside(root_, current_)) {
    // The folder listed is gone: the root takes its place.
    current_ = root_;
  }
  FillList();
  upOneLevel_->setEnabled(current_ != root_);
  UpdateEditButton();
}

// The list is refilled once the press or click that chose the folder is over.
void TPartsForm::EnterFolderLater(const TFileData& record) {
  // The name is copied because the record may be gone by the time the timer fires. With this
  // object as the timer's context, the call is dropped if the window is destroyed first.
  const fs::path name = record.FileName;
  QTimer::singleShot(0, this, [this, name] { EnterFolder(name); });
}

void TPartsForm::FillList() {
  // The items go before the records are replaced, so no item is left with an index into a listing
  // it was not made from.
  list_->clear();
  records_ = ListPartsFolder(current_, root_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    auto* item = new QListWidgetItem(list_);
    item->setData(kRecordRole, static_cast<int>(i));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (records_[i].Kind == TFileData::fkMacro) {
      // A macro without an exact text path still appears and can be selected, but it gets neither
      // a path nor the drag flag.
      if (std::optional<QString> path = TextPathOf(records_[i])) {
        item->setData(TPartsList::PathRole, *path);
        flags |= Qt::ItemIsDragEnabled;
      }
    }
    item->setFlags(flags);
  }
  // The items have no text or icon until now. The filter is applied last, so a new listing obeys
  // the text already typed.
  ApplyCaptions();
  ApplyFilter();
}

const TFileData& TPartsForm::DataOf(const QListWidgetItem& item) const {
  // at() throws on an index outside records_ instead of reading past its end.
  return records_.at(static_cast<std::size_t>(item.data(kRecordRole).toInt()));
}

fs::path TPartsForm::PathOf(const TFileData& record) const {
  return current_ / record.FileName;
}

std::optional<QString> TPartsForm::TextPathOf(const TFileData& record) const {
  const QByteArray bytes = QByteArray::fromStdString(PathOf(record).native());
  QString text = QFile::decodeName(bytes);
  // The text counts only if it encodes back to the same bytes. In a UTF-8 locale a stray byte FF
  // decodes to a replacement character, which encodes to three other bytes, so the name is refused
  // and does not lead to a different file.
  if (QFile::encodeName(text) != bytes) return std::nullopt;
  return text;
}

// ---------------------------------------------------------------------------------------------
// Views

void TPartsForm::ApplyCaptions() {
  const int size = style_ == vsLargeIcons ? 32 : 16;
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem& item = *list_->item(row);
    const TFileData& record = DataOf(item);
    if (record.Kind == TFileData::fkFolder) {
      item.setText(FileText(record));
      item.setIcon(ImageIcon(imFolder, size));
    } else if (style_ == vsMacroName) {
      item.setText(MacroName(record));
      item.setIcon(ImageIcon(record.HasDatasheet() ? imMacroDatasheet : imMacro, size));
    } else {
      item.setText(FileText(record));
      item.setIcon(ImageIcon(imMacroFile, size));
    }
  }
}

void TPartsForm::SetViewStyle(TViewStyle style) {
  style_ = style;
  ApplyCaptions();
  switch (style) {
    case vsMacroName:
      list_->setViewMode(QListView::ListMode);
      list_->setFlow(QListView::TopToBottom);
      list_->setWrapping(false);
      list_->setIconSize(QSize(16, 16));
      // An empty size turns the grid off, which would otherwise stay as an icon view had set it.
      list_->setGridSize({});
      break;
    case vsLargeIcons:
      list_->setViewMode(QListView::IconMode);
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      list_->setIconSize(QSize(32, 32));
      list_->setGridSize(QSize(84, 64));
      list_->setWordWrap(true);
      break;
    case vsSmallIcons:
      list_->setViewMode(QListView::ListMode);
      list_->setFlow(QListView::LeftToRight);
      list_->setWrapping(true);
      list_->setIconSize(QSize(16, 16));
      list_->setGridSize(QSize(96, 20));
      break;
  }
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  // setMovement(Static) also switches dragging off in Qt, so it has to be switched on again after
  // that call.
  list_->setDragEnabled(true);
}

bool TPartsForm::StatusBarShown() const {
  // isVisible would be false for as long as the window itself is hidden; isHidden tells only
  // whether the bar was hidden on its own account.
  return !statusBar()->isHidden();
}

void TPartsForm::ShowStatusBar(bool show) {
  statusBar()->setVisible(show);
}

// Folders always show; macros only when their display name or file name holds the filter text.
void TPartsForm::ApplyFilter() {
  // Spaces around the text are ignored, and so is case: " 74ls " finds "74LS00". Text of spaces
  // alone filters nothing.
  const QString text = filter_->text().trimmed();
  for (int row = 0; row < list_->count(); ++row) {
    QListWidgetItem& item = *list_->item(row);
    const TFileData& record = DataOf(item);
    const bool shown = record.Kind == TFileData::fkFolder || text.isEmpty() ||
                       MacroName(record).contains(text, Qt::CaseInsensitive) ||
                       ShownText(record.FileName).contains(text, Qt::CaseInsensitive);
    item.setHidden(!shown);
    // A macro that is filtered out must not stay selected, or Edit and Delete would act on an item
    // the user cannot see. Deselecting it also updates the button and the status bar through
    // ListChange.
    if (!shown && item.isSelected()) item.setSelected(false);
  }
}

// ---------------------------------------------------------------------------------------------
// The list's events

const TFileData* TPartsForm::SelectedMacro() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.size() != 1) return nullptr;
  const TFileData& record = DataOf(*selected.front());
  // The pointer leads into records_, so callers copy what they need before anything that may list
  // the folder again.
  return record.Kind == TFileData::fkMacro ? &record : nullptr;
}

void TPartsForm::UpdateEditButton() {
  editMacro_->setEnabled(SelectedMacro() != nullptr);
}

void TPartsForm::ListPressed(QListWidgetItem* item) {
  // What the last item menu kept is dropped; ShowItemMenu fills it again for the macro it opens
  // on.
  menuDatasheet_.clear();
  menuContextId_.clear();
  // Only the left button opens a folder; a right press on one leaves the listing as it is.
  if (item != nullptr && QApplication::mouseButtons() & Qt::LeftButton) {
    const TFileData& record = DataOf(*item);
    if (record.Kind == TFileData::fkMacro) {
      statusBar()->showMessage(MacroName(record));
    } else {
      statusBar()->clearMessage();
      EnterFolderLater(record);
    }
  }
  UpdateEditButton();
}

void TPartsForm::ListDblClick(QListWidgetItem* item) {
  if (item == nullptr) return;
  const TFileData& record = DataOf(*item);
  if (record.Kind == TFileData::fkFolder) {
    EnterFolderLater(record);
  } else {
    // EditMacroClick works from the selection, not from the item clicked.
    EditMacroClick();
  }
}

void TPartsForm::ListChange() {
  const TFileData* macro = SelectedMacro();
  // This also covers selection by keyboard, which ListPressed does not see. Without a selected
  // macro the message is emptied.
  statusBar()->showMessage(macro != nullptr ? MacroName(*macro) : QString());
  UpdateEditButton();
}

void TPartsForm::ShowItemMenu(const QPoint& at) {
  QListWidgetItem* item = list_->itemAt(at);
  if (item == nullptr || !item->isSelected()) return;
  const TFileData& record = DataOf(*item);
  if (record.Kind != TFileData::fkMacro) return;
  // Copies are kept because popup returns at once: the folder may be listed anew before View
  // Datasheet is chosen.
  menuDatasheet_ = record.Datasheet;
  menuContextId_ = record.ContextId;
  popViewDatasheet_->setVisible(record.HasDatasheet());
  // In a read-only root the entry is hidden, and PopDeleteClick checks the root again before it
  // asks.
  popDelete_->setVisible(!roots_[rootIndex_].ReadOnly);
  itemMenu_->popup(list_->viewport()->mapToGlobal(at));
}

// The main window opens a path given as text: a file name that is not UTF-8 has none.
void TPartsForm::EditMacroClick() {
  if (const TFileData* macro = SelectedMacro()) {
    // The path and the shown name are taken as copies first, since the message box or the hook may
    // have the folder listed again, which would invalidate the record.
    const std::optional<QString> path = TextPathOf(*macro);
    const QString shownName = ShownText(macro->FileName);
    list_->clearSelection();
    list_->clearFocus();
    if (!path) {
      ShowMessageBox(TMessageKind::Error, tr(kNameNotText) + '\n' + shownName, QMessageBox::Ok,
                     QMessageBox::NoButton, this);
    } else if (OnOpenForEditing) {
      OnOpenForEditing(*path);
    }
  }
  UpdateEditButton();
}

void TPartsForm::PopDeleteClick() {
  const TFileData* macro = SelectedMacro();
  if (macro == nullptr || roots_[rootIndex_].ReadOnly) return;
  // The box's event loop may list the folder again, and the record goes with it.
  const fs::path folder = current_;
  const std::string fileName = macro->FileName;
  if (ShowMessageBox(TMessageKind::Information, tr(kDeleteQuestion) + '\n' + ShownText(fileName),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                     this) != QMessageBox::Yes) {
    return;
  }
  try {
    // The folder noted before the question is used, so the macro confirmed is the one deleted even
    // if another folder has been entered meanwhile.
    DeleteMacroFile(root_, folder, fileName);
    Relist();
  } catch (const EFileError& e) {
    // The list is refreshed before the message, so it shows the folder as it now is. The error
    // text may hold raw bytes of a file name and goes through ShownText for that reason.
    Relist();
    ShowMessageBox(TMessageKind::Error, tr(kDeleteFailed) + '\n' + ShownText(e.what()),
                   QMessageBox::Ok, QMessageBox::NoButton, this);
  }
}

void TPartsForm::PopViewDatasheetClick() {
  if (OnViewDatasheet) OnViewDatasheet(menuDatasheet_, menuContextId_);
}

void TPartsForm::HelpTopicsClick() {
  ShowHelpTopic(QStringLiteral("partscentre.htm"));
}

void TPartsForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Reading the folder whenever the window is shown picks up files that were added or removed
  // while it was hidden.
  Relist();
}

// ---------------------------------------------------------------------------------------------
// The outline tooltip

QImage TPartsForm::OutlinePicture(const QListWidgetItem& item) const {
  const TFileData& record = DataOf(item);
  if (record.Kind != TFileData::fkMacro) return {};
  std::unique_ptr<TMacro> macro;
  try {
    // The file is read in full for each tooltip. One that cannot be read or parsed gives a null
    // image, and no error is shown to the user.
    macro = ReadCircuit(ReadFileBytes(PathOf(record))).Macro;
  } catch (const std::exception&) {
    return {};
  }
  // Closed is set before the bounds are taken, so that measuring and painting see the macro in the
  // same state.
  macro->Closed = true;
  const TRect bounds = macro->GetBounds();
  if (bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top) return {};
  return OutlineImage(*macro, bounds);
}

void TPartsForm::ShowOutlineTip(const QPoint& at) {
  QListWidgetItem* item = list_->itemAt(at);
  if (item == nullptr || DataOf(*item).Kind != TFileData::fkMacro) {
    HideOutlineTip();
    return;
  }
  const QImage picture = OutlinePicture(*item);
  tipCaption_->setText(MacroName(DataOf(*item)));
  tipPicture_->setPixmap(QPixmap::fromImage(picture));
  // Without an outline the label is hidden, and the tooltip shrinks to the caption alone.
  tipPicture_->setVisible(!picture.isNull());
  // eventFilter keeps the tooltip up while the pointer stays within this rectangle, which is in
  // viewport coordinates like the mouse positions.
  tipItem_ = list_->visualItemRect(item);
  // The size has to fit the new caption and picture before it is used to place the tooltip.
  outlineTip_->adjustSize();
  // Below and right of the pointer, or left of it where the screen ends.
  const QPoint pointer = list_->viewport()->mapToGlobal(at);
  QRect place(pointer + QPoint(12, 16), outlineTip_->size());
  const QRect screenArea = screen()->availableGeometry();
  // With the pointer at x = 1900, a tooltip 200 wide would span 1912 to 2111. On a screen ending
  // at 1919 its right edge moves to 1888, so it stays clear of the pointer. At the bottom it moves
  // above the pointer in the same way.
  if (place.right() > screenArea.right()) place.moveRight(pointer.x() - 12);
  if (place.bottom() > screenArea.bottom()) place.moveBottom(pointer.y() - 4);
  outlineTip_->move(place.topLeft());
  outlineTip_->show();
}

void TPartsForm::HideOutlineTip() {
  outlineTip_->hide();
}

bool TPartsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ToolTip:
      ShowOutlineTip(static_cast<QHelpEvent*>(event)->pos());
      // Returning true ends the event here, so the list does not bring up a tooltip of its own as
      // well.
      return true;
    case QEvent::MouseMove:
      if (!tipItem_.contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        HideOutlineTip();
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::Hide:
      HideOutlineTip();
      break;
    default:
      break;
  }
  // The tooltip is hidden as a side effect only; the event still goes on to the list, so presses,
  // scrolling and hovering work as usual.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmora
