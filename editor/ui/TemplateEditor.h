#pragma once

// TemplateEditor.h: TTemplateForm, the Template Editor.
// Layer: the editor widgets. The dialogs it borrows from the layers above (the annotation text
// dialog, the help window) are handed to it as functions.
//
// A modal window in which the outline of a circuit is drawn as it looks when the circuit is used
// as a macro: circles, polygons, polylines, annotations and the macro's pins, each pin linked to
// a tag inside. Its own drawing surface shows the macro as its outline and keeps its own undo
// steps; outlines are kept as template files. The program's "Templates" are only read (an
// installed program folder cannot be written); the user's own "Templates" take what is saved.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "editor/CDDraw.h"
#include "platform/cFilePaths.h"

class QActionGroup;
class QFileDialog;
class QLabel;
class QMenu;
class QScrollArea;

namespace velmora {

class TDrawingView;
class TGraphicText;
class TGridSetupDialog;
class TTagDevice;

class TTemplateForm : public QDialog {
  Q_OBJECT

 public:
  TTemplateForm(TGridSetupDialog& gridSetup, QWidget* parent = nullptr);
  ~TTemplateForm() override;

  // Where the program's "Templates" folder is.
  QString ProgramFolder;
  // Runs the Open and Save dialogs, so that Open starts where the user's file dialogs were last
  // used.
  TFileDialogRunner RunFileDialog;
  // The annotation text dialog: the text and style of a new annotation, or the present one's
  // edited; false when cancelled.
  std::function<bool(TGraphicText& annotation)> NewAnnotation;
  std::function<bool(TGraphicText& annotation)> EditAnnotationText;
  // Opens a help topic; without it "Help Topics..." is disabled.
  std::function<void(const QString& topic)> ShowHelp;

  // Edits the outline of the macro in the window, shown modally. tag: the tag the user came
  // from, which "Associate With Tag" links; caller: the surface of the circuit, marked modified
  // when a template replaces the outline. True when the outline or its links changed.
  bool EditTemplate(TMacro& macro, TTagDevice* tag, TDigitalDrawing* caller);

  TDigitalDrawing& Surface();
  TDrawingView& View() { return *view_; }
  // A command of the menus, toolbars or palette by name ("FileNew", "ToolCircle", ...).
  QAction* Command(const char* name) const;
  QMenu* ContextMenu() const { return contextMenu_; }
  QString StatusText() const;
  int SelectedPinNumber() const { return selectedPin_; }

  static constexpr TColor LinkedPinColor = RGB(255, 0, 0);
  static constexpr TColor TagPinColor = RGB(255, 255, 0);
  static constexpr TColor FreePinColor = RGB(255, 255, 255);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBars();
  void CreateContextMenu();
  QAction* AddCommand(QWidget* owner, const char* name, const QString& caption,
                      const QKeySequence& shortcut, void (TTemplateForm::*handler)());
  QAction* AddTool(const char* name, const QString& caption);
  void ConnectSurface();

  TMacro& Macro() const;
  // Showing and closing.
  void FormShow();
  void FormClose();
  void ColourPins();
  void SetFramesWhenOutline(bool frame);
  void SetStatus(const QString& text);

  // The palette.
  void DrawingMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void PlaceCircle(int x, int y);
  void PlaceAnnotation(int x, int y);
  void ToolUpdate();
  void PressSelector();
  void PolygonClick();
  void PolylineClick();
  void ToggleDisplayPinsClick();

  // The selection and its commands.
  void SelectionMade();
  void UpdateEditCommands();
  void ContextPopup();
  TGraphicObject* SelectedObject() const;
  void EditAnnotationClick();
  void AssociateWithTagClick();
  void EditPointsClick();
  std::optional<TColor> PickColour(const QString& title, TColor colour);
  void PenColourClick();
  void BrushColourClick();
  void BringToFrontClick();
  void SendToBackClick();
  void DeleteClick();
  void CutClick();
  void CopyClick();
  void PasteClick();
  void SelectAllClick();
  void UndoClick();
  void RedoClick();
  void UpdateUndoCommands();
  // Reselects the object around a change of its look, which is no edit of the outline.
  void Restyle(TGraphicObject& object, const std::function<void()>& change);

  // Files.
  bool OfferToSave();
  void UnlinkAll();
  void TemplateReplaced();
  void FileNewClick();
  void FileOpenClick();
  void FileSaveClick();
  QString ProgramTemplatesFolder() const;
  void OfferTemplateFolders();

  // The View and Help menus.
  void ViewMenuPopup();
  void ShowGridClick();
  void SnapToGridClick();
  void GridSetupClick();
  void HelpTopicsClick();

  // Runs a command; an error it raises is shown with its own text.
  void Guarded(const std::function<void()>& command);

  TGridSetupDialog& gridSetup_;
  QScrollArea* scrollArea_;
  TDrawingView* view_;
  QLabel* status_;
  QFileDialog* openDialog_;
  QFileDialog* saveDialog_;
  QActionGroup* tools_ = nullptr;
  QAction* selector_ = nullptr;
  QAction* circle_ = nullptr;
  QAction* polygon_ = nullptr;
  QAction* polyline_ = nullptr;
  QAction* annotation_ = nullptr;
  QAction* pin_ = nullptr;
  QAction* displayPins_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* showGrid_ = nullptr;
  QAction* snapToGrid_ = nullptr;
  QAction* helpTopics_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  QAction* popCut_ = nullptr;
  QAction* popCopy_ = nullptr;
  QAction* popPaste_ = nullptr;
  QAction* separatorOne_ = nullptr;
  QAction* editAnnotation_ = nullptr;
  QAction* associate_ = nullptr;
  QAction* editPoints_ = nullptr;
  QAction* separatorTwo_ = nullptr;
  QAction* penColour_ = nullptr;
  QAction* brushColour_ = nullptr;
  QAction* separatorThree_ = nullptr;
  QAction* toFront_ = nullptr;
  QAction* toBack_ = nullptr;
  QAction* separatorFour_ = nullptr;

  TTagDevice* tag_ = nullptr;
  TDigitalDrawing* caller_ = nullptr;
  bool savedShowPins_ = false;
  TPointF savedCentre_;
  bool hadOutline_ = false;
  TEditorState shownState_;  // the outline as it was shown
  int selectedPin_ = 0;
};

}  // namespace velmora
