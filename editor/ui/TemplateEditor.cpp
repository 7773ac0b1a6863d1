/*
 * Edits the outline and pins of one macro in a modal window around a drawing view. EditTemplate
 * opens the macro as a level of the surface and runs the dialog; FormShow prepares the macro for
 * editing and FormClose puts back what was changed for that, so the two must stay a pair. Palette
 * buttons choose the surface's mode, mouse presses place objects, and the surface's callbacks keep
 * menus, status line and undo commands up to date. Placing and restyling end with CommitEdit under
 * the edit's name. Handlers added by AddCommand and the palette run through Guarded, which turns
 * an exception into a message box.
 */
#include "editor/ui/TemplateEditor.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "circuit/cTagDevice.h"
#include "devices/cGText.h"
#include "editor/ui/DrawingView.h"
#include "editor/ui/GridSetupDlg.h"
#include "platform/cFilePaths.h"
#include "platform/cModalDialogs.h"
#include "platform/cQtCanvas.h"

namespace velmora {

namespace {

// QT_TRANSLATE_NOOP only marks the text for the translators, under the form's context; the
// translation is looked up by tr where the constant is used.
constexpr const char* kPolygonHint =
    QT_TRANSLATE_NOOP("velmora::TTemplateForm", "Double click mouse to terminate polygon");
constexpr const char* kPolylineHint =
    QT_TRANSLATE_NOOP("velmora::TTemplateForm", "Double click mouse to terminate polyline");
constexpr const char* kTemplateFilter =
    QT_TRANSLATE_NOOP("velmora::TTemplateForm", "Template Files (*.vlp)");
const QString kTemplatesFolder = QStringLiteral("Templates");
constexpr int kCircleRadius = 5;

// The grid of the outline: finer than the circuit's.
constexpr int kGridSize = 5;
constexpr int kDisplayFrequency = 2;
constexpr int kMinimumHandles = 5;

// The user's own templates, beside the user's own library.
QString UserTemplatesFolder() {
  return QDir(UserDataFolder()).filePath(kTemplatesFolder);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would cut towards zero.
int Round(float v) {
  return static_cast<int>(std::lround(v));
}

TColor FromQColor(const QColor& color) {
  return RGB(color.red(), color.green(), color.blue());
}

}  // namespace

TTemplateForm::TTemplateForm(TGridSetupDialog& gridSetup, QWidget* parent)
    : QDialog(parent),
      gridSetup_(gridSetup),
      scrollArea_(new QScrollArea(this)),
      view_(new TDrawingView(*scrollArea_)),
      status_(new QLabel(this)),
      openDialog_(new QFileDialog(this, tr("Open Template"), QString(), tr(kTemplateFilter))),
      saveDialog_(new QFileDialog(this, tr("Save Template"), QString(), tr(kTemplateFilter))) {
  setObjectName(QStringLiteral("TemplateForm"));
  setWindowTitle(tr("Template Editor"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  resize(640, 480);

  TDigitalDrawing& surface = Surface();
  surface.OutlineView = true;
  surface.BackgroundColor = clWhite;
  surface.Handles.MinimumSize = kMinimumHandles;
  surface.Grid().GridSize = kGridSize;
  surface.Grid().DisplayFrequency = kDisplayFrequency;
  surface.Grid().ShowGrid = true;
  surface.Grid().SnapToGrid = true;

  openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openDialog_->setFileMode(QFileDialog::ExistingFile);
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  for (QFileDialog* dialog : {openDialog_, saveDialog_}) {
    dialog->setDefaultSuffix(QStringLiteral("vlp"));
    // Qt's own dialog is used because it shows the side list that OfferTemplateFolders sets.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The menus come first: CreateToolBars finds the file actions by name and reuses cut_, undo_ and
  // others, which CreateMenus makes.
  CreateMenus();
  CreateToolBars();
  CreateContextMenu();
  layout->addWidget(scrollArea_, 1);
  auto* statusBar = new QStatusBar(this);
  status_->setObjectName(QStringLiteral("TemplateStatus"));
  status_->setFixedWidth(300);
  statusBar->addWidget(status_);
  statusBar->setSizeGripEnabled(false);
  layout->addWidget(statusBar);
  scrollArea_->setBackgroundRole(QPalette::Base);
  // The filter sits on both the scroll area and the view, so that an arrow key reaches eventFilter
  // whichever of them has the focus.
  scrollArea_->installEventFilter(this);
  view_->installEventFilter(this);
  // The callbacks and the updates after them touch actions of the menus, palette and context menu,
  // so they follow the creation of all three.
  ConnectSurface();
  UpdateEditCommands();
  UpdateUndoCommands();
}

// Deleting the scroll area deletes the view set in it, and with it the surface. Left to the base
// destructor, the children would go after this form's own members, and a late callback would reach
// destroyed ones.
TTemplateForm::~TTemplateForm() {
  // The surface goes first, while everything its events reach still exists.
  delete scrollArea_;
}

TDigitalDrawing& TTemplateForm::Surface() {
  return view_->Surface();
}

// Finds actions by the object name given at creation; an unknown name gives null.
QAction* TTemplateForm::Command(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

QString TTemplateForm::StatusText() const {
  return status_->text();
}

// Taken from the surface at each use and not kept, since the surface decides which macro is
// current.
TMacro& TTemplateForm::Macro() const {
  return *view_->Surface().CurrentMacro;
}

// Catches what derives from std::exception; other types pass through. The rest of the command is
// skipped, so steps that must still happen belong outside it, as in EditTemplate.
void TTemplateForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowMessageBox(TMessageKind::Error, QString::fromLocal8Bit(error.what()), QMessageBox::Ok,
                   QMessageBox::NoButton, this);
  }
}

// ---------------------------------------------------------------------------------------------
// Creation

QAction* TTemplateForm::AddCommand(QWidget* owner, const char* name, const QString& caption,
                                   const QKeySequence& shortcut, void (TTemplateForm::*handler)()) {
  // The action's parent is the form and not the menu, so Command finds it wherever it is shown.
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action);
  // The member pointer is copied into the connection, and the call is wrapped here so that no
  // handler needs its own try block.
  connect(action, &QAction::triggered, this,
          [this, handler] { Guarded([&] { (this->*handler)(); }); });
  return action;
}

void TTemplateForm::CreateMenus() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);

  QMenu* file = bar->addMenu(tr("&File"));
  AddCommand(file, "FileNew", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
             &TTemplateForm::FileNewClick);
  AddCommand(file, "FileOpen", tr("&Open Template..."), QKeySequence(Qt::CTRL | Qt::Key_O),
             &TTemplateForm::FileOpenClick);
  AddCommand(file, "FileSave", tr("&Save Template"), QKeySequence(Qt::CTRL | Qt::Key_S),
             &TTemplateForm::FileSaveClick);
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close"));
  close->setObjectName(QStringLiteral("FileClose"));
  // EditTemplate does not look at the result of exec, so Close and the window's close button have
  // the same effect.
  connect(close, &QAction::triggered, this, &QDialog::accept);

  QMenu* edit = bar->addMenu(tr("&Edit"));
  undo_ = AddCommand(edit, "EditUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                     &TTemplateForm::UndoClick);
  redo_ = AddCommand(edit, "EditRedo", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                     &TTemplateForm::RedoClick);
  edit->addSeparator();
  cut_ = AddCommand(edit, "EditCut", tr("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
                    &TTemplateForm::CutClick);
  copy_ = AddCommand(edit, "EditCopy", tr("C&opy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                     &TTemplateForm::CopyClick);
  paste_ = AddCommand(edit, "EditPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                      &TTemplateForm::PasteClick);
  delete_ = AddCommand(edit, "EditDelete", tr("&Delete"), QKeySequence(Qt::Key_Delete),
                       &TTemplateForm::DeleteClick);
  AddCommand(edit, "EditSelectAll", tr("&Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
             &TTemplateForm::SelectAllClick);
  // Refreshed as the menu opens, because the clipboard may have changed since the last update.
  connect(edit, &QMenu::aboutToShow, this, &TTemplateForm::UpdateEditCommands);

  QMenu* view = bar->addMenu(tr("&View"));
  showGrid_ = AddCommand(view, "ViewShowGrid", tr("&Show Grid"), {}, &TTemplateForm::ShowGridClick);
  snapToGrid_ =
      AddCommand(view, "ViewSnapToGrid", tr("S&nap To Grid"), {}, &TTemplateForm::SnapToGridClick);
  for (QAction* check : {showGrid_, snapToGrid_}) {
    check->setCheckable(true);
    check->setChecked(true);
  }
  AddCommand(view, "ViewGridSetup", tr("&Grid Setup..."), {}, &TTemplateForm::GridSetupClick);
  connect(view, &QMenu::aboutToShow, this, &TTemplateForm::ViewMenuPopup);

  QMenu* help = bar->addMenu(tr("&Help"));
  helpTopics_ =
      AddCommand(help, "HelpTopics", tr("&Help Topics..."), {}, &TTemplateForm::HelpTopicsClick);
  // ShowHelp may be set after the form is built, so it is tested at each opening of the menu.
  connect(help, &QMenu::aboutToShow, this, [this] { helpTopics_->setEnabled(bool(ShowHelp)); });
}

QAction* TTemplateForm::AddTool(const char* name, const QString& caption) {
  // A QAction created with an action group as its parent joins that group, so tools_ must exist
  // before the first call.
  auto* action = new QAction(caption, tools_);
  action->setObjectName(QString::fromLatin1(name));
  action->setCheckable(true);
  return action;
}

void TTemplateForm::CreateToolBars() {
  auto* commands = new QToolBar(this);
  commands->setObjectName(QStringLiteral("TemplateCommands"));
  commands->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const auto iconed = [this](const char* name, QStyle::StandardPixmap icon) {
    QAction* action = Command(name);
    action->setIcon(style()->standardIcon(icon));
    return action;
  };
  commands->addAction(iconed("FileNew", QStyle::SP_FileIcon));
  commands->addAction(iconed("FileOpen", QStyle::SP_DialogOpenButton));
  commands->addAction(iconed("FileSave", QStyle::SP_DialogSaveButton));
  commands->addSeparator();
  // These are the menu's own actions, so enabling or disabling one there changes its button too.
  commands->addActions({cut_, copy_, paste_});
  commands->addSeparator();
  commands->addActions({undo_, redo_});
  layout()->addWidget(commands);

  auto* palette = new QToolBar(this);
  palette->setObjectName(QStringLiteral("TemplatePalette"));
  tools_ = new QActionGroup(this);
  tools_->setExclusive(true);
  selector_ = AddTool("ToolSelector", tr("Object Selector"));
  circle_ = AddTool("ToolCircle", tr("Circle"));
  polygon_ = AddTool("ToolPolygon", tr("Polygon"));
  polyline_ = AddTool("ToolPolyline", tr("Polyline"));
  annotation_ = AddTool("ToolAnnotation", tr("Annotation"));
  pin_ = AddTool("ToolPin", tr("Pin"));
  selector_->setChecked(true);
  palette->addActions(tools_->actions());
  // These four share ToolUpdate, which turns both line modes off. Polygon and polyline have
  // handlers of their own that turn a mode on.
  for (QAction* tool : {selector_, circle_, annotation_, pin_})
    connect(tool, &QAction::triggered, this, [this] { Guarded([this] { ToolUpdate(); }); });
  connect(polygon_, &QAction::triggered, this, [this] { Guarded([this] { PolygonClick(); }); });
  connect(polyline_, &QAction::triggered, this, [this] { Guarded([this] { PolylineClick(); }); });
  palette->addSeparator();
  displayPins_ = new QAction(tr("Toggle Display Pins"), this);
  displayPins_->setObjectName(QStringLiteral("ToolDisplayPins"));
  displayPins_->setCheckable(true);
  displayPins_->setChecked(true);
  connect(displayPins_, &QAction::triggered, this,
          [this] { Guarded([this] { ToggleDisplayPinsClick(); }); });
  palette->addAction(displayPins_);
  layout()->addWidget(palette);
}

void TTemplateForm::CreateContextMenu() {
  contextMenu_ = new QMenu(this);
  // Separate actions without shortcuts: the same key on two actions of a window is ambiguous to Qt
  // and would trigger neither. Their enabled state is therefore set together with that of the
  // menu's actions.
  popCut_ = AddCommand(contextMenu_, "PopCut", tr("&Cut"), {}, &TTemplateForm::CutClick);
  popCopy_ = AddCommand(contextMenu_, "PopCopy", tr("C&opy"), {}, &TTemplateForm::CopyClick);
  popPaste_ = AddCommand(contextMenu_, "PopPaste", tr("&Paste"), {}, &TTemplateForm::PasteClick);
  separatorOne_ = contextMenu_->addSeparator();
  editAnnotation_ = AddCommand(contextMenu_, "PopEditAnnotation", tr("&Edit Annotation..."), {},
                               &TTemplateForm::EditAnnotationClick);
  associate_ = AddCommand(contextMenu_, "PopAssociate", tr("&Associate With Tag"), {},
                          &TTemplateForm::AssociateWithTagClick);
  editPoints_ = AddCommand(contextMenu_, "PopEditPoints", tr("&Edit Points"), {},
                           &TTemplateForm::EditPointsClick);
  editPoints_->setCheckable(true);
  separatorTwo_ = contextMenu_->addSeparator();
  penColour_ = AddCommand(contextMenu_, "PopPenColour", tr("&Pen Colour..."), {},
                          &TTemplateForm::PenColourClick);
  brushColour_ = AddCommand(contextMenu_, "PopBrushColour", tr("&Brush Colour..."), {},
                            &TTemplateForm::BrushColourClick);
  separatorThree_ = contextMenu_->addSeparator();
  toFront_ = AddCommand(contextMenu_, "PopBringToFront", tr("&Bring To Front"), {},
                        &TTemplateForm::BringToFrontClick);
  toBack_ = AddCommand(contextMenu_, "PopSendToBack", tr("&Send To Back"), {},
                       &TTemplateForm::SendToBackClick);
  separatorFour_ = contextMenu_->addSeparator();
  AddCommand(contextMenu_, "PopDelete", tr("&Delete"), {}, &TTemplateForm::DeleteClick);
  // Nothing is selected yet. UpdateEditCommands enables the first three later, and SelectionMade
  // the last one when a tag was given.
  for (QAction* item : {popCut_, popCopy_, popPaste_, associate_})
    item->setEnabled(false);
  connect(contextMenu_, &QMenu::aboutToShow, this, &TTemplateForm::ContextPopup);
}

void TTemplateForm::ConnectSurface() {
  TDigitalDrawing& surface = Surface();
  surface.OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
    DrawingMouseDown(button, shift, x, y);
  };
  surface.OnMouseUp = [this](TMouseButton, TShiftState, int, int) { UpdateEditCommands(); };
  surface.OnObjectDeSelected = [this] { UpdateEditCommands(); };
  // Once the surface finishes a drawing, the palette goes back to the selector, which also
  // switches the line modes off.
  surface.OnEndDrawing = [this] { PressSelector(); };
  surface.OnUndoChanged = [this] { UpdateUndoCommands(); };
  surface.OnCircuitReplaced = [this] { TemplateReplaced(); };
  surface.Handles.OnSetItem = [this] { SelectionMade(); };
  // popup returns at once, unlike exec, so the surface completes its handling of the press while
  // the menu is open.
  surface.Handles.OnPopup = [this](int x, int y) { contextMenu_->popup(view_->ToGlobal({x, y})); };
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

bool TTemplateForm::EditTemplate(TMacro& macro, TTagDevice* tag, TDigitalDrawing* caller) {
  // Both may be null: without a tag no pin can be associated, and without a caller no other
  // surface is marked as modified.
  tag_ = tag;
  caller_ = caller;
  TDigitalDrawing& surface = Surface();
  // Opened before exec, because showEvent already works on the current macro.
  surface.OpenMacroLevel(macro);
  exec();
  // Must be read before FormClose, which moves the macro and renumbers tags. The state is compared
  // as well because Modified is cleared by New, Open and Save, though the outline may then differ
  // from the one first shown.
  const bool changed = surface.Modified || surface.CaptureState() != shownState_;
  // Guarded on its own, so that the level is closed and the pointers are cleared even when
  // FormClose fails.
  Guarded([this] { FormClose(); });
  surface.CloseMacroLevel();
  tag_ = nullptr;
  caller_ = nullptr;
  return changed;
}

// Laid out for the size of the surface on screen, so once the window has its size.
void TTemplateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] {
    FormShow();
    // Captured after FormShow, so that moving the outline to the middle does not count as a change
    // by the user.
    shownState_ = Surface().CaptureState();
  });
}

void TTemplateForm::FormShow() {
  TMacro& macro = Macro();
  ColourPins();
  macro.Closed = true;
  savedShowPins_ = macro.ShowPins;
  // The pins are hidden before the centre and extent are measured, which is why the flag is saved
  // first. FormClose measures in the same way.
  macro.ShowPins = false;
  savedCentre_ = macro.GetCentre();
  // With both bars at zero the viewport starts at the surface's corner, so a place worked out from
  // the viewport's size is a surface position.
  scrollArea_->horizontalScrollBar()->setValue(0);
  scrollArea_->verticalScrollBar()->setValue(0);
  // The outline in the middle of the window, its corner on a grid point.
  const FloatExtent extent = macro.GetExtent();
  // An empty macro gives an extent whose minimum exceeds its maximum; there is then nothing to
  // place here or to move back in FormClose.
  hadOutline_ = extent.MinX <= extent.MaxX;
  if (hadOutline_) {
    // Moving the outline's corner to the origin first makes the second move a plain position. In a
    // client area of 600 by 400, an outline of 100 by 60 gets the corner 300 - 50 = 250 and 200 -
    // 30 = 170, which is then snapped to the grid.
    macro.Move(-extent.MinX, -extent.MinY);
    const TSize client = view_->ClientSize();
    const TPoint corner =
        Surface().Snap({client.Width / 2 - Round((extent.MaxX - extent.MinX) / 2),
                        client.Height / 2 - Round((extent.MaxY - extent.MinY) / 2)});
    macro.Move(static_cast<float>(corner.X), static_cast<float>(corner.Y));
    macro.UpdateVertices();
  }
  macro.ShowPins = displayPins_->isChecked();
  selector_->setChecked(true);
  // Set directly, because setChecked on the button does not trigger ToolUpdate.
  Surface().SetSelectMode(true);
  selectedPin_ = 0;
  SetStatus({});
  SetFramesWhenOutline(true);
  UpdateEditCommands();
  // Comes after the moves and flag changes above, so that undo starts from the outline as shown
  // and cannot take back the preparation.
  Surface().ResetUndo();
  view_->InvalidateAll();
}

void TTemplateForm::FormClose() {
  TDigitalDrawing& surface = Surface();
  TMacro& macro = Macro();
  // An unfinished polygon or polyline mode is left before the macro is moved and its level closed.
  surface.SetPolygonMode(false);
  surface.SetPolylineMode(false);
  // Only an embedded macro gets its old flag back; another keeps the state the palette button
  // left.
  if (macro.Embedded) macro.ShowPins = savedShowPins_;
  // Back to its place in the circuit, measured as it was measured when shown: without its pins.
  if (hadOutline_) {
    const bool showPins = macro.ShowPins;
    macro.ShowPins = false;
    macro.MoveCentreTo({Round(savedCentre_.X), Round(savedCentre_.Y)});
    macro.ShowPins = showPins;
  }
  surface.Handles.ClearSelection();
  // The pin colours serve this window alone, so they are taken off again before the circuit shows
  // the macro.
  for (int i = 0; i < macro.PinCount(); ++i)
    macro.Pin(i)->Brush.Color = FreePinColor;
  macro.Closed = false;
  // Pins may have been added, deleted or pasted, so linked tags are numbered anew by position: the
  // tag of the pin at index 2 gets number 3. Pins without a tag are passed over.
  for (int i = 0; i < macro.PinCount(); ++i) {
    if (TTagDevice* tag = macro.FindTagOfPin(dynamic_cast<TMacroPin*>(macro.Pin(i))))
      tag->SetNumber(i + 1);
  }
  SetFramesWhenOutline(false);
}

// Pins linked to a tag are red, the pin of the tag the user came from yellow, the others white.
void TTemplateForm::ColourPins() {
  TMacro& macro = Macro();
  // Everything is reset first, so that a pin that has lost its tag does not keep the colour of a
  // linked one.
  for (int i = 0; i < macro.PinCount(); ++i)
    macro.Pin(i)->Brush.Color = FreePinColor;
  for (TSerialize* item : *macro.Tags->Items) {
    auto& tag = static_cast<TTagDevice&>(*item);
    // A tag without a partner colours nothing. When tag_ is null no tag matches it, and the linked
    // pins all get the linked colour.
    if (TMacroPin* partner = tag.LinkPin->Partner)
      partner->Brush.Color = &tag == tag_ ? TagPinColor : LinkedPinColor;
  }
}

void TTemplateForm::SetFramesWhenOutline(bool frame) {
  for (TSerialize* item : *Macro().Items) {
    if (auto* text = dynamic_cast<TGraphicText*>(item)) text->FrameWhenOutline = frame;
  }
}

void TTemplateForm::SetStatus(const QString& text) {
  status_->setText(text);
}

bool TTemplateForm::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the key, so the scroll area does not scroll as well. When nothing is
  // selected NudgeSelection returns false and the arrow scrolls as usual.
  if (event->type() == QEvent::KeyPress &&
      NudgeSelection(Surface(), static_cast<const QKeyEvent&>(*event).key()))
    return true;
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The palette

void TTemplateForm::DrawingMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Ctrl with the left button keeps the tool for another of the same.
  const bool keepTool = button == TMouseButton::Left && shift.Ctrl && !shift.Shift && !shift.Alt;
  // The polygon and polyline hints must outlast the clicks that set their points.
  if (!polygon_->isChecked() && !polyline_->isChecked()) SetStatus({});
  if (pin_->isChecked()) {
    Surface().AddObject(std::make_unique<TMacroPin>(), x, y, true);
    // Colours the new pin as unlinked before the edit is committed.
    ColourPins();
    Surface().CommitEdit("Pin");
  } else if (circle_->isChecked()) {
    PlaceCircle(x, y);
  } else if (annotation_->isChecked()) {
    PlaceAnnotation(x, y);
  } else {
    // The selector, polygon and polyline are handled by the surface. Going on to PressSelector
    // would end a polygon at its first click.
    return;
  }
  if (!keepTool) PressSelector();
}

void TTemplateForm::PlaceCircle(int x, int y) {
  auto circle = std::make_unique<TPolygon>();
  // A full turn makes the circle: placed at 100, 100 with radius 5 it reaches from 95 to 105.
  // Being a TPolygon, it gets the polygon's commands in SelectionMade, brush colour included.
  circle->AddArc(true, static_cast<float>(x), static_cast<float>(y), 0, 360, kCircleRadius,
                 kCircleRadius);
  circle->Rotatable = false;
  circle->UpdateVertices();
  // The bounds are taken while this function still holds the circle; after the move below the
  // pointer is empty.
  view_->Invalidate(circle->GetBounds(), false);
  Macro().Add(std::move(circle));
  Surface().SetModified(true);
  Surface().CommitEdit("Circle");
}

void TTemplateForm::PlaceAnnotation(int x, int y) {
  auto text = std::make_unique<TGraphicText>();
  // With no handler, or when it returns false, the new text is dropped and the macro stays as it
  // was.
  if (!NewAnnotation || !NewAnnotation(*text)) return;
  text->Move(static_cast<float>(x), static_cast<float>(y));
  // SetFramesWhenOutline ran when the window was shown, so a text added later needs its frame
  // switched on here.
  text->FrameWhenOutline = true;
  text->UpdateVertices();
  view_->Invalidate(text->GetBounds(), false);
  Macro().Add(std::move(text));
  Surface().SetModified(true);
  Surface().CommitEdit("Annotation");
}

void TTemplateForm::ToolUpdate() {
  SetStatus({});
  TDigitalDrawing& surface = Surface();
  // False for circle, annotation and pin, whose presses place objects in DrawingMouseDown.
  surface.SetSelectMode(selector_->isChecked());
  surface.SetPolygonMode(false);
  surface.SetPolylineMode(false);
  UpdateEditCommands();
}

void TTemplateForm::PressSelector() {
  // Checking the button by code emits no triggered signal, so ToolUpdate has to be called by hand.
  selector_->setChecked(true);
  ToolUpdate();
}

void TTemplateForm::PolygonClick() {
  SetStatus(tr(kPolygonHint));
  Surface().SetPolygonMode(polygon_->isChecked());
}

void TTemplateForm::PolylineClick() {
  SetStatus(tr(kPolylineHint));
  Surface().SetPolylineMode(polyline_->isChecked());
}

void TTemplateForm::ToggleDisplayPinsClick() {
  Macro().ShowPins = displayPins_->isChecked();
  // A selected pin could be hidden by the change, so no selection is kept.
  Surface().Handles.ClearSelection();
  view_->InvalidateAll();
}

// ---------------------------------------------------------------------------------------------
// The selection and its commands

TGraphicObject* TTemplateForm::SelectedObject() const {
  TDigitalHandles& handles = view_->Surface().Handles;
  // Null for no selection and also for several objects; dynamic_cast passes null on, so the
  // callers need a single test.
  return handles.IsSingle() ? handles.SelectedItem(0) : nullptr;
}

// Fits the context menu and status line to the selection. Items for particular kinds are hidden
// first and then shown by kind; several objects give a null selection and fall through to the last
// branch, where just the common items remain.
void TTemplateForm::SelectionMade() {
  UpdateEditCommands();
  for (QAction* item : {penColour_, brushColour_, editAnnotation_, associate_, editPoints_})
    item->setVisible(false);
  for (QAction* item : {separatorOne_, toFront_, toBack_, separatorFour_})
    item->setVisible(true);
  TGraphicObject* selected = SelectedObject();
  if (dynamic_cast<TGraphicText*>(selected) != nullptr) {
    editAnnotation_->setVisible(true);
    SetStatus({});
  } else if (auto* pin = dynamic_cast<TMacroPin*>(selected)) {
    associate_->setVisible(true);
    // Pins are not offered the front and back commands, so their separator goes too.
    for (QAction* item : {toFront_, toBack_, separatorFour_})
      item->setVisible(false);
    pin->Sizable = false;
    // The index counts from zero and the number shown from one: the first pin reads "Pin 1".
    selectedPin_ = Macro().Pins->Items->IndexOf(pin) + 1;
    SetStatus(tr("Pin %1 Selected").arg(selectedPin_));
    // A pin that already has a tag cannot be given another. Without tag_ the item keeps the
    // disabled state from its creation.
    if (tag_ != nullptr) associate_->setEnabled(Macro().FindTagOfPin(pin) == nullptr);
  } else {
    SetStatus({});
    separatorOne_->setVisible(false);
    if (dynamic_cast<TPolygon*>(selected) != nullptr) {
      for (QAction* item : {editPoints_, penColour_, brushColour_})
        item->setVisible(true);
    } else if (auto* polyline = dynamic_cast<TPolyline*>(selected)) {
      editPoints_->setVisible(true);
      penColour_->setVisible(true);
      polyline->Sizable = false;
      polyline->Rotatable = false;
    }
  }
  // This separator belongs to the colour items and would stand alone without them.
  separatorThree_->setVisible(penColour_->isVisible() || brushColour_->isVisible());
}

void TTemplateForm::ContextPopup() {
  // Vertex editing can be switched by other means than this item, so its tick is read from the
  // handles each time the menu opens.
  editPoints_->setChecked(Surface().Handles.VertexEditing());
  UpdateEditCommands();
}

void TTemplateForm::UpdateEditCommands() {
  const bool selected = Surface().HasSelection();
  const bool canPaste = Surface().Clipboard.CanPasteTemplate();
  for (QAction* item : {cut_, copy_, popCut_, popCopy_, delete_})
    item->setEnabled(selected);
  for (QAction* item : {paste_, popPaste_})
    item->setEnabled(canPaste);
}

void TTemplateForm::UpdateUndoCommands() {
  const TUndoStack& steps = Surface().UndoSteps;
  undo_->setEnabled(steps.CanUndo());
  redo_->setEnabled(steps.CanRedo());
}

// Changes an object with its handles off and then selects it again, so that they are set up for
// its new shape. Vertices are updated before the bounds are read. Just the new bounds are
// repainted, so a change that may shrink the object needs its old bounds invalidated by the
// caller.
void TTemplateForm::Restyle(TGraphicObject& object, const std::function<void()>& change) {
  TDigitalDrawing& surface = Surface();
  surface.Handles.ClearSelection();
  change();
  object.UpdateVertices();
  view_->Invalidate(object.GetBounds(), true);
  surface.Handles.Select(&object);
}

void TTemplateForm::EditAnnotationClick() {
  auto* text = dynamic_cast<TGraphicText*>(SelectedObject());
  if (text == nullptr || !EditAnnotationText) return;
  // Kept because a shorter text would leave part of the old one on screen, outside the bounds that
  // Restyle repaints.
  const TRect before = text->GetBounds();
  bool edited = false;
  Restyle(*text, [&] { edited = EditAnnotationText(*text); });
  view_->Invalidate(before, true);
  // A cancelled edit still goes through Restyle but is not committed.
  if (edited) Surface().CommitEdit("Annotation");
}

void TTemplateForm::AssociateWithTagClick() {
  auto* pin = dynamic_cast<TMacroPin*>(SelectedObject());
  if (tag_ == nullptr || pin == nullptr) return;
  Restyle(*pin, [&] {
    // Links the pin to the tag the user came from, numbers that tag by the pin's position from
    // one, and gives the pin the tag's direction. ColourPins then marks it as this tag's pin.
    TMacroPin::Link(*tag_->LinkPin, *pin);
    tag_->SetNumber(Macro().Pins->Items->IndexOf(pin) + 1);
    pin->Kind = tag_->Direction;
    ColourPins();
  });
  // The whole macro is repainted, since ColourPins may have changed other pins as well, such as
  // one linked to this tag before.
  view_->Invalidate(Macro().GetBounds(), false);
  Surface().CommitEdit("Associate With Tag");
}

void TTemplateForm::EditPointsClick() {
  if (dynamic_cast<TSegment*>(SelectedObject()) == nullptr) return;
  // Qt has already switched the tick when the handler runs, so isChecked is the state the user
  // asks for.
  Surface().Handles.SetVertexEditing(editPoints_->isChecked());
}

// The colour dialog, opened at the colour given; none when cancelled.
std::optional<TColor> TTemplateForm::PickColour(const QString& title, TColor colour) {
  QColorDialog dialog(ToQColor(colour), this);
  dialog.setWindowTitle(title);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // The empty optional keeps Cancel apart from a colour, so the callers can leave without a
  // repaint or an undo step.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

void TTemplateForm::PenColourClick() {
  auto* segment = dynamic_cast<TSegment*>(SelectedObject());
  if (segment == nullptr) return;
  const std::optional<TColor> colour = PickColour(tr("Pen Colour"), segment->Pen.Color);
  if (!colour) return;
  Restyle(*segment, [&] { segment->Pen.Color = *colour; });
  Surface().CommitEdit("Pen Colour");
}

void TTemplateForm::BrushColourClick() {
  // Narrower than the cast for the pen colour, because a brush is offered for polygons alone.
  auto* polygon = dynamic_cast<TPolygon*>(SelectedObject());
  if (polygon == nullptr) return;
  const std::optional<TColor> colour = PickColour(tr("Brush Colour"), polygon->Brush.Color);
  if (!colour) return;
  Restyle(*polygon, [&] { polygon->Brush.Color = *colour; });
  Surface().CommitEdit("Brush Colour");
}

void TTemplateForm::BringToFrontClick() {
  Surface().BringSelectionToFront();
  Surface().CommitEdit("Bring To Front");
}

void TTemplateForm::SendToBackClick() {
  Surface().SendSelectionToBack();
  Surface().CommitEdit("Send To Back");
}

void TTemplateForm::DeleteClick() {
  TDigitalDrawing& surface = Surface();
  if (TGraphicObject* selected = surface.Handles.Selected()) {
    const QString question =
        surface.Handles.IsSingle()
            ? tr("Are you sure you want to delete this object?")
            : tr("Are you sure you want to delete all of the selected objects?");
    // Any answer other than Yes leaves the selection as it is.
    if (ShowMessageBox(TMessageKind::Information, question, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::NoButton, this) == QMessageBox::Yes) {
      // Read before the deletion, after which the object can no longer be asked for its bounds.
      const TRect bounds = selected->GetBounds();
      surface.DeleteSelection();
      surface.Handles.ClearSelection();
      view_->Invalidate(bounds, true);
    }
  }
  UpdateEditCommands();
}

void TTemplateForm::CutClick() {
  Surface().Clipboard.CutTemplateSelection();
  UpdateEditCommands();
}

void TTemplateForm::CopyClick() {
  Surface().Clipboard.CopyTemplateSelection();
  UpdateEditCommands();
}

void TTemplateForm::PasteClick() {
  Surface().Clipboard.PasteTemplateSelection();
  // Pasting can bring in pins, which need their colour for linked or free.
  ColourPins();
  UpdateEditCommands();
}

void TTemplateForm::SelectAllClick() {
  Surface().SelectAllTemplate();
  UpdateEditCommands();
  // Leaves any placing tool, so that the next press works on the selection and does not add an
  // object.
  PressSelector();
}

void TTemplateForm::UndoClick() {
  // Nothing is refreshed here: ConnectSurface routes the surface's reports to TemplateReplaced and
  // UpdateUndoCommands.
  Surface().Undo();
}

void TTemplateForm::RedoClick() {
  Surface().Redo();
}

// Undo or redo put another outline in place.
void TTemplateForm::TemplateReplaced() {
  ColourPins();
  UpdateEditCommands();
}

// ---------------------------------------------------------------------------------------------
// Files

QString TTemplateForm::ProgramTemplatesFolder() const {
  return QDir(ProgramFolder).filePath(kTemplatesFolder);
}

// The dialogs' side list: the program's templates, then the user's own once there are any.
void TTemplateForm::OfferTemplateFolders() {
  QList<QUrl> places;
  for (const QString& folder : {ProgramTemplatesFolder(), UserTemplatesFolder()}) {
    // A folder that does not exist is left out, so the user's own appears after the first save has
    // made it. The documents folder closes the list without this test.
    if (QFileInfo(folder).isDir()) places.append(QUrl::fromLocalFile(folder));
  }
  places.append(QUrl::fromLocalFile(DocumentsFolder()));
  for (QFileDialog* dialog : {openDialog_, saveDialog_})
    dialog->setSidebarUrls(places);
}

// False when the user cancels.
bool TTemplateForm::OfferToSave() {
  // An unmodified template passes without a question.
  if (!Surface().Modified) return true;
  const QMessageBox::StandardButton answer = ShowMessageBox(
      TMessageKind::Information, tr("Template has changed, save current drawing?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, this);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) FileSaveClick();
  return true;
}

void TTemplateForm::UnlinkAll() {
  Surface().Handles.ClearSelection();
  TDigitalDrawing::UnlinkTags(Macro());
}

void TTemplateForm::FileNewClick() {
  if (!OfferToSave()) return;
  // The tags are unlinked and the selection cleared before the pins are freed, so that neither is
  // left pointing at an object that is gone.
  UnlinkAll();
  TMacro& macro = Macro();
  macro.Items->FreeAll();
  macro.Pins->Items->FreeAll();
  // These may still point at freed objects, so they are cleared with the lists.
  macro.HitItem = nullptr;
  macro.HitPin = nullptr;
  view_->InvalidateAll();
  TDigitalDrawing& surface = Surface();
  surface.CommitEdit("New Template");
  // The empty template counts as saved, so OfferToSave does not ask about it. The mark follows
  // CommitEdit in order to fall on the new state.
  surface.UndoSteps.MarkSaved();
  surface.SetModified(false);
  // The macro belongs to the caller's circuit, which has changed even though this window counts as
  // unmodified.
  if (caller_ != nullptr) caller_->SetModified(true);
  ToolUpdate();
}

void TTemplateForm::FileOpenClick() {
  if (!OfferToSave()) return;
  OfferTemplateFolders();
  if (RunFileDialogWith(RunFileDialog, *openDialog_) && !openDialog_->selectedFiles().isEmpty()) {
    TDigitalDrawing& surface = Surface();
    surface.Handles.ClearSelection();
    bool loaded = false;
    {
      // The block ends the busy cursor before the window is brought up to date.
      TBusyCursor busy(*view_);
      loaded = surface.LoadTemplate(Macro(), ToPath(openDialog_->selectedFiles().front()));
    }
    // A template that was not loaded commits nothing and leaves both modified flags alone.
    if (loaded) {
      SetFramesWhenOutline(true);
      ColourPins();
      view_->InvalidateAll();
      surface.CommitEdit("Open Template");
      surface.UndoSteps.MarkSaved();
      surface.SetModified(false);
      if (caller_ != nullptr) caller_->SetModified(true);
    }
  }
  // Also reached when the file dialog is cancelled. The flag is set by hand beside the button,
  // since setChecked does not run ToggleDisplayPinsClick.
  displayPins_->setChecked(true);
  Macro().ShowPins = true;
  view_->InvalidateAll();
}

void TTemplateForm::FileSaveClick() {
  // Saved in the user's own templates, made for it, never in the program's.
  const QString mine = UserTemplatesFolder();
  // Made before the side list is built, which offers existing folders only, and before the dialog
  // is given it as its folder. mkpath also succeeds when the folder is already there.
  QDir().mkpath(mine);
  OfferTemplateFolders();
  // With the default suffix this proposes Template.vlp.
  saveDialog_->selectFile(QStringLiteral("Template"));
  if (!RunFileDialogWith(RunFileDialog, *saveDialog_, mine) ||
      saveDialog_->selectedFiles().isEmpty()) {
    return;
  }
  TDigitalDrawing& surface = Surface();
  {
    TBusyCursor busy(*view_);
    surface.SaveTemplate(Macro(), ToPath(saveDialog_->selectedFiles().front()));
  }
  // Reached only after SaveTemplate returns. If it throws, the template stays modified and the
  // user will be asked about it again.
  surface.UndoSteps.MarkSaved();
  surface.SetModified(false);
}

// ---------------------------------------------------------------------------------------------
// View and Help

void TTemplateForm::ViewMenuPopup() {
  // The Grid Setup dialog changes the same flags, so the ticks are read from the grid whenever the
  // menu opens.
  showGrid_->setChecked(Surface().Grid().ShowGrid);
  snapToGrid_->setChecked(Surface().Grid().SnapToGrid);
}

void TTemplateForm::ShowGridClick() {
  // Flips the grid's own flag and not the action's tick, so the grid remains the one source of the
  // setting.
  Surface().Grid().ShowGrid = !Surface().Grid().ShowGrid;
  view_->InvalidateAll();
}

void TTemplateForm::SnapToGridClick() {
  // Needs no repaint, since snapping affects where points go and not what is drawn.
  Surface().Grid().SnapToGrid = !Surface().Grid().SnapToGrid;
}

void TTemplateForm::GridSetupClick() {
  // The dialog is a reference handed to the constructor, so it must outlive this form. It edits
  // the outline's grid here, and a repaint follows only when something visible changed.
  if (gridSetup_.EditGrid(Surface().Grid())) view_->InvalidateAll();
}

void TTemplateForm::HelpTopicsClick() {
  // Tested again because the item's enabled state is refreshed only when the menu opens, and
  // calling an empty std::function throws.
  if (ShowHelp) ShowHelp(QStringLiteral("TemplateEditor.htm"));
}

}  // namespace velmora
