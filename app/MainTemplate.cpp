// The main window: the Template Editor, which edits the outline of the level shown.

#include "app/MainUnit.h"
#include "devices/ui/EditTextDlg.h"
#include "editor/CDDraw.h"
#include "editor/ui/TemplateEditor.h"
#include "platform/cHelpViewer.h"

namespace velmora {

void TMainForm::CreateTemplateEditor() {
  templateForm_ = new TTemplateForm(*gridSetup_, this);
  templateForm_->ShowHelp = [](const QString& topic) { ShowHelpTopic(topic); };
  templateForm_->RunFileDialog = FileDialogRunner();
  // The annotation dialog is the window's own, so that a new annotation starts with the style
  // used last anywhere.
  templateForm_->NewAnnotation = [this](TGraphicText& annotation) {
    TAnnotationStyle style;
    if (!textDialog_->ChooseNew(style)) return false;
    ApplyStyle(style, annotation);
    return true;
  };
  templateForm_->EditAnnotationText = [this](TGraphicText& annotation) {
    TAnnotationStyle style = StyleOf(annotation);
    if (!textDialog_->EditAnnotation(style)) return false;
    ApplyStyle(style, annotation);
    return true;
  };
  ToolWindows.EditTemplate = [this](TMacro& level, TTagDevice* tag) {
    templateForm_->ProgramFolder = ProgramFolder;
    // The outline shows on the canvas in the main window's colours.
    templateForm_->Surface().Scheme = Surface().Scheme;
    return templateForm_->EditTemplate(level, tag, &Surface());
  };
}

void TMainForm::ForgetTemplateChanges() {
  templateForm_->Surface().SetModified(false);
}

}  // namespace velmora
