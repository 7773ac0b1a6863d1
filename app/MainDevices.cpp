// The device commands of the context menus, double-clicks on the selection, the dialogs that
// come before placing a device, and the windows that follow the circuit: the memory contents
// window and the Logic History.

#include "app/MainUnit.h"
#include "app/NameMacroDlg.h"
#include "app/cPalette.h"
#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "devices/ui/ChangeMemoryDlg.h"
#include "devices/ui/EditMemoryDlg.h"
#include "devices/ui/EditSeqDlg.h"
#include "devices/ui/EditSwitchDlg.h"
#include "devices/ui/EditTextDlg.h"
#include "devices/ui/NumberOutDlg.h"
#include "devices/ui/RenameDlg.h"
#include "devices/ui/cDialogParts.h"
#include "editor/ui/DrawingView.h"

namespace velmora {

namespace {

// A null object gives false, because dynamic_cast passes null through. An object of a class
// derived from T counts as a T.
template <class T>
bool Is(const TGraphicObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

// The memory is the object or lies inside it, at any depth of macros.
bool Holds(const TGraphicObject& object, const TMemoryDevice& memory) {
  // Identity decides, not contents: another memory of the same size with the same data does not
  // match.
  if (&object == &memory) return true;
  const auto* macro = dynamic_cast<const TMacro*>(&object);
  if (macro == nullptr) return false;
  for (int i = 0; i < macro->Devices->Count(); ++i) {
    if (Holds(*macro->Devices->Item(i), memory)) return true;
  }
  return false;
}

// Object centres are fractional, while a new object is placed at whole coordinates: (10.2, 19.8)
// becomes (10, 20).
TPoint RoundedCentre(const TGraphicObject& object) {
  const TPointF centre = object.GetCentre();
  return {RoundToInt(centre.X), RoundToInt(centre.Y)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

TGraphicObject* TMainForm::SelectedObject() const {
  // Null stands both for no selection and for several selected objects. The commands cast the
  // result with dynamic_cast, which keeps null, so their one null check covers an unsuitable
  // selection as well as a missing one.
  const TDigitalHandles& handles = Surface().Handles;
  return handles.IsSingle() ? handles.SelectedItem(0) : nullptr;
}

// Runs one change on the selected object, with the repainting, reselecting and edit record around
// it. The change is called before this returns, so callers may capture locals by reference. It
// must not destroy the object, which is used again afterwards.
void TMainForm::ChangeSelected(const std::string& name, TGraphicObject& object,
                               const std::function<void()>& change) {
  TDigitalDrawing& surface = Surface();
  // The old bounds have to be taken before the change. Afterwards GetBounds describes the new
  // shape, and a shorter label, for example, would leave the end of the longer one on screen.
  view_->Invalidate(object.GetBounds(), true);
  surface.Handles.ClearSelection();
  change();
  // The vertices are brought up to date before the bounds are read again and the object is
  // reselected, so both work with the changed shape.
  object.UpdateVertices();
  view_->Invalidate(object.GetBounds(), false);
  surface.Handles.Select(&object);
  Edited(name);
}

// The hook is optional; without it nothing happens. The device list is collected anew on every
// call, so call this after the circuit has changed, not before.
void TMainForm::RebuildHistory() {
  if (ToolWindows.RebuildHistory) ToolWindows.RebuildHistory(Surface().CollectHistoryDevices());
}

// Spares the rebuild when the changed device is not in the history: one of another kind, or one
// whose Traced flag is off.
void TMainForm::RebuildHistoryFor(const TGraphicObject& device) {
  const auto* traced = dynamic_cast<const THistoryDevice*>(&device);
  if (traced != nullptr && traced->Traced) RebuildHistory();
}

// Must run while the object still exists, since Holds walks through its contents. Deleting a macro
// that contains the shown memory, however deep, also makes the window let go, so it keeps no
// pointer to a destroyed device.
void TMainForm::ObjectDeleting(const TGraphicObject& object) {
  const TMemoryDevice* shown = memoryEditor_->Device();
  if (shown != nullptr && Holds(object, *shown)) memoryEditor_->Release();
  if (ToolWindows.Forget) ToolWindows.Forget(object);
}

// ---------------------------------------------------------------------------------------------
// Placing

std::unique_ptr<TGraphicObject> TMainForm::NewDevice(const TPaletteTool& tool) {
  // Null means that the user cancelled; the half-made device is then destroyed on return, before
  // the drawing has seen it. A device that matches none of the branches needs no dialog and is
  // returned as created.
  std::unique_ptr<TGraphicObject> device = tool.Create();
  if (auto* memory = dynamic_cast<TMemoryDevice*>(device.get())) {
    if (!memoryDialog_->ChooseSize()) return nullptr;
    // Only the kind and the numbers of address and data lines are taken from the sample, not its
    // contents.
    const TMemoryDevice& sample = memoryDialog_->Sample();
    memory->SetSize(sample.IsRAM(), sample.AddressLines(), sample.DataLines());
  } else if (auto* display = dynamic_cast<TNumericDevice*>(device.get())) {
    TNumericSettings settings;
    if (!numberDialog_->ChooseNew(settings)) return nullptr;
    display->DisplayFormat = settings.DisplayFormat;
    display->SetLineCount(settings.LineCount);
    display->SetPinsBottom(settings.PinsBottom);
  } else if (auto* text = dynamic_cast<TGraphicText*>(device.get())) {
    TAnnotationStyle style;
    if (!textDialog_->ChooseNew(style)) return nullptr;
    ApplyStyle(style, *text);
  } else if (auto* generator = dynamic_cast<TBitGenerator*>(device.get())) {
    // The dialog works on a copy that starts with the new device's own sequence, so that is what
    // the user sees first.
    std::string sequence = generator->Sequence;
    if (!sequenceDialog_->EditSequence(sequence)) return nullptr;
    generator->SetSequence(sequence);
  } else if (auto* contact = dynamic_cast<TInteractiveSwitch*>(device.get())) {
    std::int32_t type = contact->SwitchType;
    if (!switchDialog_->EditSwitchType(type)) return nullptr;
    contact->SetSwitchType(type);
  }
  return device;
}

// ---------------------------------------------------------------------------------------------
// Gates, colours, labels

// A gate of the same family with the new number of inputs takes the old one's place; the old one
// has no wires, since the command is offered only then.
void TMainForm::SetInputCount(int count) {
  auto* gate = dynamic_cast<TGateDevice*>(SelectedObject());
  // Asking for the count the gate already has ends here; otherwise an identical gate would replace
  // it and leave a pointless edit.
  if (gate == nullptr || gate->InputCount == count) return;
  const std::optional<TGateFamily> family = FamilyOf(*gate);
  std::unique_ptr<TGateDevice> sized = family ? MakeGate(*family, count) : nullptr;
  // The new gate is null when the family is unknown or MakeGate returns none for this count.
  // Everything is checked before the drawing is touched, so a refusal leaves the old gate in
  // place.
  if (sized == nullptr || gate->IsConnected()) return;
  const TPoint centre = RoundedCentre(*gate);
  Surface().RunAsOneEdit("Inputs", [&] {
    // The new gate goes in while the old one is still the selection, and DeleteSelection then
    // removes the old one. If the selection moved in between, the wrong object would go. The gate
    // pointer must not be used after this.
    TGraphicObject* added = Surface().AddObject(std::move(sized), centre.X, centre.Y, false);
    Surface().DeleteSelection();
    view_->Invalidate(added->GetBounds(), false);
  });
}

void TMainForm::SetColor(TColor color) {
  if (auto* output = dynamic_cast<TOutputDevice*>(SelectedObject())) {
    ChangeSelected("Colour", *output, [&] { output->Color = color; });
  }
}

void TMainForm::PopCustomClick() {
  auto* output = dynamic_cast<TOutputDevice*>(SelectedObject());
  if (output == nullptr) return;
  // The colour dialog changes only this copy, so cancelling records no edit.
  TColor color = output->Color;
  if (ChooseColor(color, this)) ChangeSelected("Colour", *output, [&] { output->Color = color; });
}

void TMainForm::SetCommonCathode(bool commonCathode) {
  auto* display = dynamic_cast<TLEDSegmentDevice*>(SelectedObject());
  if (display == nullptr) return;
  // Only a flag changes, not the shape, so ChangeSelected is not needed: the selection stays and
  // one repaint of the same bounds is enough.
  display->CommonCathode = commonCathode;
  view_->Invalidate(display->GetBounds(), false);
  Edited("Common Pin");
}

void TMainForm::PopNameClick() {
  auto* device = dynamic_cast<TTextDevice*>(SelectedObject());
  if (device == nullptr) return;
  std::string text = device->GetLabelText();
  bool overbar = device->Overbar();
  if (!renameDialog_->EditLabel(text, overbar)) return;
  ChangeSelected("Label Text", *device, [&] {
    device->SetLabelText(text);
    device->SetOverbar(overbar);
  });
  // The rebuild follows the change, so a traced device is handed to the history with its new
  // label.
  RebuildHistoryFor(*device);
}

void TMainForm::SetLabelSide(int side) {
  if (auto* device = dynamic_cast<TTextDevice*>(SelectedObject())) {
    ChangeSelected("Text Style", *device, [&] { device->SetLabelSide(side); });
  }
}

void TMainForm::SetTagLabelSide(int side) {
  if (auto* tag = dynamic_cast<TTagDevice*>(SelectedObject())) {
    ChangeSelected("Text Style", *tag, [&] { tag->SetLabelPosition(side); });
  }
}

// ---------------------------------------------------------------------------------------------
// Device dialogs

void TMainForm::SetSwitchTypeClick() {
  auto* contact = dynamic_cast<TInteractiveSwitch*>(SelectedObject());
  if (contact == nullptr) return;
  std::int32_t type = contact->SwitchType;
  if (!switchDialog_->EditSwitchType(type)) return;
  ChangeSelected("Switch Type", *contact, [&] { contact->SetSwitchType(type); });
}

// A new pattern starts the whole circuit afresh.
void TMainForm::EditSequence() {
  auto* generator = dynamic_cast<TBitGenerator*>(SelectedObject());
  if (generator == nullptr) return;
  std::string sequence = generator->Sequence;
  if (!sequenceDialog_->EditSequence(sequence)) return;
  ChangeSelected("Sequence", *generator, [&] { generator->SetSequence(sequence); });
  // The reset comes after the new sequence is set, so that the circuit restarts with it, and
  // before the history is rebuilt.
  Surface().ResetCircuit();
  RebuildHistoryFor(*generator);
}

// The number of lines stays; the wires follow the pins when they change sides.
void TMainForm::PopPropertiesClick() {
  auto* display = dynamic_cast<TNumericDevice*>(SelectedObject());
  if (display == nullptr) return;
  TNumericSettings settings{display->DisplayFormat, display->LineCount, display->PinsBottom};
  if (!numberDialog_->EditProperties(settings)) return;
  // ChangeSelected records an edit of its own. The enclosing edit joins it with the wire movement,
  // so the two cannot be undone separately.
  Surface().RunAsOneEdit("Properties", [&] {
    ChangeSelected("Properties", *display, [&] {
      display->DisplayFormat = settings.DisplayFormat;
      display->SetPinsBottom(settings.PinsBottom);
    });
    // Runs after SetPinsBottom, when the pins are in their final places.
    Surface().UpdateWireEnds(*Surface().CurrentMacro);
  });
}

void TMainForm::PopEditMemoryClick() {
  auto* memory = dynamic_cast<TMemoryDevice*>(SelectedObject());
  if (memory == nullptr) return;
  // The window keeps the device after this command returns, which is why deleting the memory,
  // loading or starting a new circuit has to release it. Raising brings an already open window to
  // the front.
  memoryEditor_->SetDevice(memory);
  memoryEditor_->show();
  memoryEditor_->raise();
}

void TMainForm::EditAnnotationClick() {
  auto* text = dynamic_cast<TGraphicText*>(SelectedObject());
  if (text == nullptr) return;
  TAnnotationStyle style = StyleOf(*text);
  if (textDialog_->EditAnnotation(style))
    ChangeSelected("Annotation", *text, [&] { ApplyStyle(style, *text); });
}

// ---------------------------------------------------------------------------------------------
// The macro name

void TMainForm::PopNameMacroClick() {
  auto* text = dynamic_cast<TGraphicText*>(SelectedObject());
  // The description belongs to the whole drawing, so it cannot be set from inside a macro level.
  if (text == nullptr || Surface().IsInsideMacro()) return;
  Surface().Description = text->Text;
  Edited("Name Macro");
}

void TMainForm::OptionsNameMacroClick() {
  if (Surface().IsInsideMacro()) return;
  std::string name = Surface().Description;
  if (!nameMacroDialog_->EditName(name)) return;
  Surface().Description = name;
  Edited("Name Macro");
}

// ---------------------------------------------------------------------------------------------
// Flags that are no change to the circuit

void TMainForm::PopHistoryClick() {
  auto* device = dynamic_cast<THistoryDevice*>(SelectedObject());
  if (device == nullptr || !ToolWindows.RebuildHistory) return;
  device->Traced = !device->Traced;
  Surface().ChangedWithoutEdit();
  // RebuildHistoryFor would not do here: it skips a device whose tracing was just switched off,
  // and the history would go on showing it.
  RebuildHistory();
}

void TMainForm::PopPulseInputClick() {
  if (auto* input = dynamic_cast<TInteractiveInput*>(SelectedObject())) {
    input->PulseMode = !input->PulseMode;
    Surface().ChangedWithoutEdit();
  }
}

// ---------------------------------------------------------------------------------------------
// Macro levels and the windows of later work

void TMainForm::EditMacroClick() {
  auto* macro = dynamic_cast<TMacro*>(SelectedObject());
  if (macro == nullptr) return;
  Surface().OpenMacroLevel(*macro);
  macro->Closed = false;
  closeMacro_->setVisible(true);
  RebuildHistory();
}

void TMainForm::SpeedCloseMacroClick() {
  TDigitalDrawing& surface = Surface();
  if (!surface.IsInsideMacro()) return;  // the root is never shown closed
  // The flag is set before the level closes, because CurrentMacro no longer means this macro
  // afterwards.
  surface.CurrentMacro->Closed = true;
  surface.CloseMacroLevel();
  // From two levels deep, the first close still leaves one macro open and the button visible; the
  // second reaches the root and hides it.
  closeMacro_->setVisible(surface.IsInsideMacro());
  RebuildHistory();
  PressSelector();
  SpeedUpdateClick();
}

void TMainForm::PopViewDatasheetClick() {
  auto* macro = dynamic_cast<TMacro*>(SelectedObject());
  if (macro == nullptr || !ToolWindows.ViewDatasheet) return;
  Surface().HideMessage();
  ToolWindows.ViewDatasheet(macro->Datasheet, macro->HelpTopic);
}

void TMainForm::ToolsTemplateEditorClick() {
  TDigitalDrawing& surface = Surface();
  if (surface.IsInsideMacro() || !ToolWindows.EditTemplate) return;
  TMacro& level = *surface.CurrentMacro;
  const bool current = level.Current;
  // Read before the selection is cleared, since SelectedObject would give null afterwards. The tag
  // is null when something else, or nothing, is selected, and is passed on as such.
  auto* tag = dynamic_cast<TTagDevice*>(SelectedObject());
  surface.Handles.ClearSelection();
  // The window edits the level's outline while it is open: one edit, under way until it closes.
  surface.RunAsOneEdit("Edit Template", [&] {
    if (ToolWindows.EditTemplate(level, tag)) surface.SetModified(true);
  });
  // Whatever the window did to this flag is undone, whether or not the outline was changed.
  level.Current = current;
  view_->InvalidateAll();
  SpeedUpdateClick();
}

void TMainForm::ObjectDblClick(TGraphicObject* selected) {
  // The argument only chooses the command. The command itself acts on SelectedObject, so nothing
  // opens unless the clicked object is the single selection.
  if (Is<TMacro>(selected)) {
    EditMacroClick();
  } else if (Is<TMemoryDevice>(selected)) {
    PopEditMemoryClick();
  }
}

}  // namespace velmora
