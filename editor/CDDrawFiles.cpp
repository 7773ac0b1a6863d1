// The drawing surface: circuit and template files, with the messages of a failed read.

#include "editor/CDDraw.h"
#include "persistence/cCircuitFile.h"

namespace velmora {

// ---------------------------------------------------------------------------------------------
// Files

void TDigitalDrawing::SaveToFile(const std::filesystem::path& path, bool wholeCircuit) {
  // A half-drawn wire or shape must not end up in the file.
  CancelDrawing();
  TBusyCursor busy(host_);
  // If writing throws, the lines below are not reached: the file name, the modified flag and the
  // saved mark keep their old values.
  WriteFileAtomically(path, WriteCircuit(wholeCircuit ? Root() : *CurrentMacro, Description));
  FileName = path.string();
  // Saving a level from inside a macro sets this to true, which makes RootHasOwnFile false, so the
  // level's file is not taken for that of the whole circuit.
  FileNameOfLevel = !wholeCircuit && IsInsideMacro();
  SetModified(false);
  UndoSteps.MarkSaved();
  if (OnUndoChanged) OnUndoChanged();
}

namespace {

// Shows why a circuit or template file could not be read.
void ShowReadFailure(TSurfaceHost& host, const std::exception_ptr& failure,
                     const char* notThisKindMessage) {
  // Rethrowing lets the handlers sort the failure by type. They are tried from top to bottom, so
  // the particular types must stay above std::exception, and the last one takes whatever is not
  // derived from it.
  try {
    std::rethrow_exception(failure);
  } catch (const ELaterVersion&) {
    host.ShowMessage(TMessageKind::Information, kLaterVersionMessage, mbOK);
  } catch (const EInvalidFileType&) {
    host.ShowMessage(TMessageKind::Error, notThisKindMessage, mbOK);
  } catch (const EFileError& e) {
    host.ShowMessage(TMessageKind::Error, e.what(), mbOK);
  } catch (const std::exception& e) {
    host.ShowMessage(TMessageKind::Error, ReadErrorMessage(e.what()), mbOK);
  } catch (...) {
    host.ShowMessage(TMessageKind::Error, kReadErrorMessage, mbOK);
  }
}

}  // namespace

bool TDigitalDrawing::LoadFromFile(const std::filesystem::path& path) {
  CancelDrawing();
  Handles.ClearSelection();
  TBusyCursor busy(host_);
  HideMessage();
  TCircuitFile file;
  // The circuit is read into a local, so a failure leaves the present one in place; only the
  // selection, the balloon and any unfinished drawing are already gone.
  try {
    const std::string bytes = ReadFileBytes(path);
    ReadCircuitSummary(bytes);  // refuses another file type or a later version first
    host_.ShowFileStatus("Reading " + path.filename().string() + ", please wait...");
    file = ReadCircuit(bytes, [this](int percent) { host_.FileProgress(percent); });
  } catch (...) {
    host_.HideFileStatus();
    ShowReadFailure(host_, std::current_exception(), kNotACircuitFileMessage);
    return false;
  }
  host_.HideFileStatus();

  // Everything that points into the old circuit lets go before root_ is replaced, since that
  // assignment destroys the old objects.
  LeaveDrawingTools();
  ProbedObject = nullptr;
  LabelEdit.Reset();
  flipped_ = nullptr;
  LevelStack.clear();
  root_ = std::move(file.Macro);
  root_->Closed = false;
  root_->Current = true;
  root_->Embedded = false;
  CurrentMacro = root_.get();
  FileName = path.string();
  FileNameOfLevel = false;
  Description = file.Summary.DisplayName;
  host_.InvalidateAll();
  SetModified(false);
  ResetUndo();
  return true;
}

TMacro* TDigitalDrawing::InsertMacroFile(const std::filesystem::path& path, int x, int y,
                                         bool select) {
  CancelDrawing();
  std::unique_ptr<TMacro> macro;
  {
    TBusyCursor busy(host_);
    try {
      macro = ReadCircuit(ReadFileBytes(path)).Macro;
    } catch (...) {
      ShowReadFailure(host_, std::current_exception(), kNotACircuitFileMessage);
      return nullptr;
    }
  }
  PlaceInsertedMacro(*macro, {x, y}, [this](TPoint p) { return Snap(p); });
  // The plain pointer is kept because macro is empty once the level has taken ownership; it is
  // what gets selected and returned.
  TMacro* inserted = macro.get();
  if (select) {
    Handles.ClearSelection();
    Invalidate(inserted->GetBounds());
  }
  CurrentMacro->Devices->Add(std::move(macro));
  // Selected only after it has been filed into the level, so the handles never hold an object the
  // level does not own.
  if (select) Handles.Select(inserted);
  ResetCircuit();
  SetModified(true);
  CommitEdit("Insert Macro");
  return inserted;
}

void TDigitalDrawing::SaveTemplate(const TMacro& macro, const std::filesystem::path& path) {
  WriteFileAtomically(path, WriteTemplate(macro));
}

bool TDigitalDrawing::LoadTemplate(TMacro& macro, const std::filesystem::path& path) {
  TTemplate outline;
  try {
    // Reading into a local first means that a bad file returns before any tag is unlinked, and the
    // macro keeps its outline.
    outline = ReadTemplate(ReadFileBytes(path));
  } catch (...) {
    ShowReadFailure(host_, std::current_exception(), kNotATemplateFileMessage);
    return false;
  }
  // The pins read are new: no tag stays linked to a pin that goes, nor shows its number.
  UnlinkTags(macro);
  ApplyTemplate(macro, std::move(outline));
  return true;
}

}  // namespace velmora
