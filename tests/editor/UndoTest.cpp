#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EditorTestSupport.h"
#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using namespace test;

class Undo : public ::testing::Test, public TSurfaceFixture {
 public:
  // An AND gate at (100, 100) (output pin at (130, 100)) and an inverter at (300, 100) (input
  // pin at (280, 100)), placed as the main window places them: each a step of its own.
  void SetUp() override {
    And = Place<T2AndGate>({100, 100});
    Not = Place<TNotGate>({300, 100});
  }
  template <class T>
  T* Place(TPoint at) {
    T* device = Put<T>(at);
    Surface.CommitEdit("Place");
    return device;
  }
  std::string Circuit() const { return WriteObjectStream(Surface.Root()); }

  T2AndGate* And = nullptr;
  TNotGate* Not = nullptr;
};

TEST_F(Undo, EveryEditIsOneStepThatUndoesAndRedoesExactly) {
  struct TEdit {
    const char* Name;
    std::function<void(Undo&)> Make;
  };
  const TEdit edits[] = {
      {"Place",
       [](Undo& t) {
         t.Place<TNotGate>({300, 300});
       }},
      {"Wire", [](Undo& t) { t.Wire(*t.And->Pin(0), *t.Not->Pin(1)); }},
      {"Move",
       [](Undo& t) {
         t.Surface.SetSelectMode(true);
         t.Click({300, 100});
         t.Drag({300, 100}, {340, 160});
       }},
      {"Move",  // by a key: no mouse release ends it
       [](Undo& t) {
         t.Surface.SetSelectMode(true);
         t.Click({300, 100});
         t.Surface.Handles.Nudge(0, 1);
       }},
      {"Delete",
       [](Undo& t) {
         t.Surface.SetSelectMode(true);
         t.Click({100, 100});
         t.Surface.DeleteSelection();
       }},
      {"Cut",
       [](Undo& t) {
         t.Surface.SetSelectMode(true);
         t.Click({100, 100});
         t.Surface.Clipboard.CutSelection();
       }},
      {"Paste",
       [](Undo& t) {
         t.Surface.SetSelectMode(true);
         t.Click({300, 100});
         t.Surface.Clipboard.CopySelection();
         t.Surface.Clipboard.PasteClipboard();
       }},
      {"Draw",
       [](Undo& t) {
         t.Surface.SetPolylineMode(true);
         t.Click({500, 500});
         t.Click({560, 500});
         t.Surface.DblClick(560, 500);
       }},
  };
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(edit.Name);
    Surface.Clear();
    SetUp();
    const std::string before = Circuit();
    edit.Make(*this);
    const std::string after = Circuit();
    ASSERT_NE(after, before);
    EXPECT_EQ(Surface.UndoSteps.UndoName(), edit.Name);
    ASSERT_TRUE(Surface.Undo());
    EXPECT_EQ(Circuit(), before);
    EXPECT_EQ(Surface.UndoSteps.RedoName(), edit.Name);
    ASSERT_TRUE(Surface.Redo());
    EXPECT_EQ(Circuit(), after);
    EXPECT_FALSE(Surface.Redo());
  }
}

TEST_F(Undo, UndoingBackToTheSavedStateClearsTheModifiedFlag) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "velmora-undo-saved.vlx";
  Surface.SaveToFile(file);
  EXPECT_FALSE(Surface.Modified);
  Wire(*And->Pin(0), *Not->Pin(1));
  EXPECT_TRUE(Surface.Modified);
  Surface.Undo();
  EXPECT_FALSE(Surface.Modified);
  Surface.Undo();  // before the save: the inverter goes again
  EXPECT_TRUE(Surface.Modified);
  Surface.Redo();
  EXPECT_FALSE(Surface.Modified);
  std::filesystem::remove(file);

  // Opening a circuit starts its own undo steps.
  EXPECT_TRUE(Surface.UndoSteps.CanUndo());
  Surface.Clear();
  EXPECT_FALSE(Surface.UndoSteps.CanUndo());
}

TEST_F(Undo, AStepAtAMacroLevelUndoesThereAfterTheLevelWasClosed) {
  // A closed sub-macro holding an inverter, opened as the user does.
  auto macro = std::make_unique<TMacro>();
  macro->Embedded = true;
  auto* sub = static_cast<TMacro*>(Surface.AddObject(std::move(macro), 500, 300, true));
  Surface.CommitEdit("Place");
  Surface.OpenMacroLevel(*sub);
  sub->Closed = false;
  Place<TNotGate>({100, 100});
  const std::string inside = Circuit();
  Surface.CloseMacroLevel();
  sub->Closed = true;

  ASSERT_TRUE(Surface.Undo());  // the inverter placed inside goes, and the level is shown again
  EXPECT_TRUE(Surface.IsInsideMacro());
  EXPECT_EQ(Surface.CurrentMacro->Devices->Count(), 0);
  ASSERT_TRUE(Surface.Redo());
  EXPECT_EQ(Circuit(), inside);
  EXPECT_EQ(Surface.CurrentMacro->Devices->Count(), 1);
  EXPECT_EQ(Surface.LevelStack.size(), 1u);
}

TEST_F(Undo, NothingIsUndoneWhileAWireIsDrawn) {
  Surface.SetWiringMode(true);
  Click({130, 100});  // a wire starts
  EXPECT_FALSE(Surface.Undo());
  Click({280, 100});
  EXPECT_TRUE(Surface.Undo());
  EXPECT_EQ(Level().Wires->Count(), 0);
}

// A run changes the values, the wire colours and the indicators without an edit. The window has
// the undo steps take them in before anything the user does (SyncUndo): a command that changes
// nothing then makes no step, and undoing the next edit puts back the circuit as the run left it.
TEST_F(Undo, AfterARunAStepHoldsItsEditAlone) {
  auto* clock = Place<TClockDevice>({40, 200});
  auto* led = Place<TLEDDevice>({400, 100});
  Wire(*clock->Pin(0), *And->Pin(1));
  Wire(*And->Pin(0), *Not->Pin(1));
  Wire(*Not->Pin(0), *led->Pin(0));
  Surface.SetSelectMode(true);
  for (int i = 0; i < 3; ++i)
    Surface.StepCircuit();
  ASSERT_TRUE(led->Driven);
  const std::int32_t level = led->Level;  // the objects go when undoing replaces them
  Surface.SyncUndo();
  Surface.RunAsOneEdit("Colour", [] {});
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Wire");
  EXPECT_FALSE(Surface.UndoSteps.CanRedo());

  const std::string ran = Surface.CaptureState().Bytes;
  Place<TNotGate>({300, 300});
  ASSERT_TRUE(Surface.Undo());
  EXPECT_TRUE(Surface.CaptureState().Bytes == ran);
  const auto& shown = dynamic_cast<const TLEDDevice&>(*Level().Outputs->Item(0));
  EXPECT_TRUE(shown.Driven);
  EXPECT_EQ(shown.Level, level);
}

// A run made after an edit belongs to the state after it: undoing the edit shows the circuit as
// it was before both, and redoing gives both back, also when nothing took the run in before.
TEST_F(Undo, ARunAfterAnEditBelongsToTheStateAfterIt) {
  auto* clock = Place<TClockDevice>({40, 200});
  const std::string placed = Surface.CaptureState().Bytes;
  Wire(*clock->Pin(0), *And->Pin(1));
  const std::string wired = Surface.CaptureState().Bytes;
  for (int i = 0; i < 3; ++i)
    Surface.StepCircuit();
  const std::string ran = Surface.CaptureState().Bytes;
  ASSERT_TRUE(ran != wired);
  ASSERT_TRUE(Surface.Undo());
  EXPECT_TRUE(Surface.CaptureState().Bytes == placed);
  ASSERT_TRUE(Surface.Redo());
  EXPECT_TRUE(Surface.CaptureState().Bytes == ran);
}

// Pressing an input in interaction mode is no edit: it makes no step, and undoing a later edit
// leaves the input as it was pressed.
TEST_F(Undo, APressInInteractionModeStaysWhenALaterEditIsUndone) {
  Place<TInteractiveInput>({40, 300});
  Surface.SetInteractMode(true);
  Click({40, 300});
  Surface.SyncUndo();
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Place");
  Place<TNotGate>({300, 300});
  ASSERT_TRUE(Surface.Undo());
  const auto& input = dynamic_cast<const TInteractiveInput&>(*Level().Inputs->Item(0));
  EXPECT_EQ(input.UserState, TInteractiveInput::High);
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Place");
}

// Nothing is taken in while an edit is under way: what a drag has moved before a tick belongs
// to the move, which undoing takes back whole.
TEST_F(Undo, WhatADragMovedBeforeATickBelongsToTheMove) {
  const std::string before = Circuit();
  Surface.SetSelectMode(true);
  Click({300, 100});
  MoveTo({300, 100});
  Press({300, 100});
  MoveTo({340, 160});
  Surface.StepCircuit();
  Surface.SyncUndo();
  Release({340, 160});
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Move");
  ASSERT_TRUE(Surface.Undo());
  EXPECT_TRUE(Circuit() == before);
}

// A command of the window made of several edits of the surface is one step under its own name,
// and the circuit's display name, kept beside the levels, comes back with it.
TEST_F(Undo, ACommandOfSeveralEditsIsOneStepAndTheDisplayNameComesBack) {
  const std::string before = Circuit();
  int notices = 0;
  Surface.OnUndoChanged = [&notices] { ++notices; };
  Surface.RunAsOneEdit("Inputs", [this] {
    Surface.Description = "Adder";
    Surface.AddObject(std::make_unique<TNotGate>(), 300, 300, false);
    Surface.SetSelectMode(true);
    Click({100, 100});
    Surface.DeleteSelection();
  });
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Inputs");
  ASSERT_TRUE(Surface.Undo());
  EXPECT_EQ(Circuit(), before);
  EXPECT_EQ(Surface.Description, "");
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Place");  // the inverter placed in SetUp
  ASSERT_TRUE(Surface.Redo());
  EXPECT_EQ(Surface.Description, "Adder");
  EXPECT_EQ(Level().Devices->Count(), 2);
  EXPECT_EQ(notices, 3);

  // A command that changes nothing leaves no step.
  Surface.RunAsOneEdit("Colour", [] {});
  EXPECT_FALSE(Surface.UndoSteps.CanRedo());
  EXPECT_EQ(Surface.UndoSteps.UndoName(), "Inputs");
}

// A surface in outline view edits the outline of a macro that another surface's circuit owns:
// a step is the outline with the tags its pins are linked to, and undoing puts back both,
// leaving the macro itself and its tags in place.
TEST(OutlineUndo, StepsPutBackTheOutlineAndTheLinksOfItsPins) {
  TRecordingHost host;
  TDigitalDrawing outline(host);
  outline.OutlineView = true;
  TMacro macro;
  auto* tag = static_cast<TTagDevice*>(macro.AddObject(std::make_unique<TTagDevice>()));
  outline.OpenMacroLevel(macro);
  macro.Closed = true;
  outline.ResetUndo();

  outline.AddObject(std::make_unique<TMacroPin>(), 40, 40, false);
  outline.CommitEdit("Pin");
  auto* pin = static_cast<TMacroPin*>(macro.Pin(0));
  TMacroPin::Link(*tag->LinkPin, *pin);
  tag->SetNumber(1);
  outline.CommitEdit("Associate");
  const std::string linked = WriteTemplate(macro);
  macro.Pins->Items->FreeAll();
  tag->SetNumber(-1);
  outline.CommitEdit("Clear");
  ASSERT_EQ(tag->LinkPin->Partner, nullptr);

  ASSERT_TRUE(outline.Undo());
  ASSERT_EQ(macro.PinCount(), 1);
  EXPECT_EQ(WriteTemplate(macro), linked);
  EXPECT_EQ(tag->LinkPin->Partner, macro.Pin(0));
  EXPECT_EQ(tag->GetNumber(), 1);
  EXPECT_EQ(macro.Tags->Item(0), tag);
  ASSERT_TRUE(outline.Undo());
  EXPECT_EQ(tag->LinkPin->Partner, nullptr);  // linking was a step of its own
  EXPECT_EQ(tag->GetNumber(), -1);
  ASSERT_TRUE(outline.Redo());
  EXPECT_EQ(tag->LinkPin->Partner, macro.Pin(0));
  ASSERT_TRUE(outline.Redo());
  EXPECT_EQ(macro.PinCount(), 0);
  outline.CloseMacroLevel();
}

// Whether the state shown is the saved one, along scripts of S (save), C (a new edit), U (undo)
// and R (redo), in a stack of three steps at the most: the answer after each letter.
TEST(UndoStack, IsAtTheSavedStateOnlyWhereTheSavedStateIsShown) {
  struct TCase {
    const char* Script;
    const char* AtSaved;
  };
  const TCase cases[] = {
      {"CSURUR", "nynyny"},
      {"CCSUUCCUR", "nnynnnnnn"},  // new edits took the place of the saved one
      {"CSUCUR", "nynnnn"},
      {"CCSUURR", "nnynnny"},
      {"SCCCCUUU", "ynnnnnnn"},      // the fourth edit drops the oldest step, the saved one
      {"CCCSCCCUUU", "nnnynnnnny"},  // the saved state is the oldest kept
      {"CCCSCCCCUUU", "nnnynnnnnnn"},
      {"SCUCUR", "ynynyn"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    TUndoStack steps(3, 1 << 20);
    steps.Reset({"0", {}, {}, {}});
    int edits = 0;
    std::string seen;
    for (const char* op = c.Script; *op != 0; ++op) {
      if (*op == 'S') steps.MarkSaved();
      if (*op == 'C') steps.Commit("Edit", {std::to_string(++edits), {}, {}, {}});
      if (*op == 'U') steps.Undo();
      if (*op == 'R') steps.Redo();
      seen += steps.AtSaved() ? 'y' : 'n';
    }
    EXPECT_EQ(seen, c.AtSaved);
  }
}

TEST(UndoStack, KeepsToItsBoundsDroppingTheOldestSteps) {
  TUndoStack byCount(3, 1 << 20);
  byCount.Reset({"0", {}, {}, {}});
  for (int i = 1; i <= 5; ++i)
    EXPECT_TRUE(byCount.Commit("Edit " + std::to_string(i), {std::to_string(i), {}, {}, {}}));
  EXPECT_FALSE(byCount.Commit("Nothing", {"5", {}, {}, {}}));
  int undone = 0;
  while (byCount.CanUndo()) {
    byCount.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(byCount.Redo().Bytes, "3");
  EXPECT_FALSE(byCount.AtSaved());  // the saved state, "0", was dropped

  TUndoStack byBytes(100, 10);
  byBytes.Reset({"aaaa", {}, {}, {}});
  byBytes.Commit("B", {"bbbb", {}, {}, {}});
  byBytes.Commit("C", {"cccc", {}, {}, {}});  // 12 bytes: the oldest goes
  EXPECT_EQ(byBytes.Bytes(), 8u);
  EXPECT_EQ(byBytes.Undo().Bytes, "bbbb");
  EXPECT_FALSE(byBytes.CanUndo());
  // A new edit after an undo drops what could have been redone.
  byBytes.Commit("D", {"dddd", {}, {}, {}});
  EXPECT_FALSE(byBytes.CanRedo());
  EXPECT_EQ(byBytes.UndoName(), "D");
}

}  // namespace
}  // namespace velmora
