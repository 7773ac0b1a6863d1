/*
 * Runs the drawing surface against a recording host and checks what it paints, what it changes in
 * the circuit and what it tells the user. The tests follow a circuit through its life: devices are
 * added, the circuit is stepped, macro levels are opened and closed, and files are saved, loaded
 * and inserted. A step that reports a fault resets the circuit and shows a balloon, at the device
 * when the fault lies at the shown level and otherwise in the middle of the visible part. Scroll
 * and client size of the host decide what is visible, so tests that depend on it set both before
 * painting or stepping.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorTestSupport.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

using namespace test;

class DrawingSurface : public ::testing::Test, public TSurfaceFixture {};

TEST_F(DrawingSurface, StartsWithAnOpenEmptyRootShown) {
  EXPECT_FALSE(Level().Closed);
  EXPECT_TRUE(Level().Current);
  EXPECT_TRUE(Level().IsEmpty());
  EXPECT_FALSE(Surface.IsInsideMacro());
  EXPECT_FALSE(Surface.MessageBalloon.Visible);
  // The shown level is the root object itself, not a copy of it.
  EXPECT_EQ(&Surface.Root(), &Level());
}

TEST_F(DrawingSurface, GridDotsLieOnlyInsideTheVisibleRectangle) {
  // Visible are x 1003 to 1098 and y 18 to 60. At a spacing of 10 that gives 9 columns and 5 rows;
  // the row at y = 60 lies exactly on the lower edge and is still drawn.
  Host.Client = {95, 42};
  Host.Scroll = {1003, 18};
  TRecordingCanvas canvas;
  Surface.Paint(canvas);
  auto dots = canvas.CallsOf("SetPixel");
  ASSERT_EQ(dots.size(), 9u * 5u);  // x 1010..1090, y 20..60 (the edges count)
  for (const TCanvasCall& dot : dots) {
    EXPECT_EQ(dot.Points[0].X % 10, 0);
    EXPECT_GE(dot.Points[0].X, 1003);
    EXPECT_LE(dot.Points[0].X, 1098);
    EXPECT_GE(dot.Points[0].Y, 18);
    EXPECT_LE(dot.Points[0].Y, 60);
    EXPECT_EQ(dot.Color, clGreen);
  }
  // The background has to be filled first, or it would cover the dots.
  EXPECT_EQ(canvas.Calls.front().Op, "FillRect");
  EXPECT_EQ(canvas.Calls.front().ViewOrigin, (TPoint{1003, 18}));

  // The Template Editor's spacing, from the origin; none when hidden.
  Surface.Grid().GridSize = 5;
  // Dots lie GridSize x DisplayFrequency apart, here 5 x 2 = 10. A width of 25 from the origin
  // then holds x 0, 10 and 20, and a height of 5 only y 0.
  Surface.Grid().DisplayFrequency = 2;
  Host.Scroll = {0, 0};
  Host.Client = {25, 5};
  TRecordingCanvas small;
  Surface.Paint(small);
  EXPECT_EQ(small.CallsOf("SetPixel").size(), 3u);  // (0, 0), (10, 0), (20, 0)
  Surface.Grid().ShowGrid = false;
  TRecordingCanvas none;
  Surface.Paint(none);
  EXPECT_TRUE(none.CallsOf("SetPixel").empty());
}

TEST_F(DrawingSurface, AddObjectSnapsFilesAndResetsForInputs) {
  // Both coordinates go to the nearest multiple of ten: 103 down to 100, 57 up to 60.
  TTestGate* gate = Put<TTestGate>({103, 57});
  EXPECT_EQ(CentreOf(*gate), (TPoint{100, 60}));
  EXPECT_EQ(Level().Devices->Item(0), gate);
  EXPECT_TRUE(Surface.Modified);

  // A value left on the pin by hand stands for the state of an earlier run; adding an input device
  // must wipe it.
  gate->Pin(1)->Value = 1;
  TTestSource* source = Put<TTestSource>({0, 200});
  EXPECT_EQ(gate->Pin(1)->Value, 0);  // the level was reset before the source was filed
  // Sources are filed under Inputs, while the gate went to Devices.
  EXPECT_EQ(Level().Inputs->Item(0), source);
}

// Reports whatever flags it is given, as a sub-macro passes them up.
class TStopper : public TDevice {
 public:
  EvalResult Report;
  // Replaces the whole result, including anything another device reported before it, so the tests
  // using it keep it as the only device on the level.
  void Calculate(EvalResult& result) override { result = Report; }
};

// The lines are joined with nothing between them, so the expected texts match only if a wrapped
// line keeps the space at its break.
std::string BalloonText(const TMessageBox& balloon) {
  std::string text;
  for (const std::string& line : balloon.Lines)
    text += line;
  return text;
}

TEST_F(DrawingSurface, BusContentionAtTheShownLevelIsShownAtTheDeviceAndResets) {
  TContention fight(Level());
  // A colour no step leaves, so that drawing the state redraws every wire.
  for (TSerialize* wire : *Level().Wires->Items)
    static_cast<TWire*>(wire)->SetColor(clRed);
  // The returned flags outlast the reset: BusContention is still set in the result when the
  // device's own Contention flag has already been cleared.
  EvalResult result = Surface.StepCircuit();
  ASSERT_TRUE(result.BusContention);
  EXPECT_TRUE(Surface.MessageBalloon.Visible);
  EXPECT_EQ(BalloonText(Surface.MessageBalloon), "Bus contention, process halted");
  EXPECT_EQ(Surface.MessageBalloon.Anchor(), CentreOf(*fight.First));
  EXPECT_EQ(Surface.MessageBalloon.TextColor(), clRed);
  EXPECT_EQ(Surface.MessageBalloon.FontStyle(), TMessageBox::Bold | TMessageBox::Italic);
  EXPECT_FALSE(fight.First->Contention);                  // reset
  EXPECT_FALSE(Host.Direct.CallsOf("Polyline").empty());  // the state was drawn first
}

// A wire in view and one far outside it, both recoloured by the step: only the one in view is
// drawn again; the other shows its colour when it is painted from the model.
TEST_F(DrawingSurface, AStepDrawsAgainOnlyTheWiresInView) {
  for (const TPoint from : {TPoint{10, 10}, TPoint{5000, 5000}}) {
    TWire* wire = Connect(Level(), *Joint(Level(), from), *Joint(Level(), {from.X + 50, from.Y}));
    wire->SetColor(clRed);  // a colour no step leaves
  }
  ASSERT_FALSE(Surface.StepCircuit().Stops());
  const std::vector<TCanvasCall> lines = Host.Direct.CallsOf("Polyline");
  // Without this check the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(lines.empty());
  for (const TCanvasCall& line : lines) {
    for (const TPoint& point : line.Points)
      EXPECT_LT(point.X, 1000) << "a wire outside the view was drawn";
  }
  // The model is updated for both wires; only the drawing is limited to the view.
  for (TSerialize* item : *Level().Wires->Items)
    EXPECT_EQ(static_cast<TWire*>(item)->GetColor(), clSilver);  // both took their colour
}

TEST_F(DrawingSurface, FaultsAboveTheShownLevelAreShownAtTheCentreOfTheVisiblePart) {
  // The fight is placed at the root and the macro opened afterwards, so the fault lies above the
  // level shown and there is no device in view to point at.
  TContention fight(Level());
  TSubMacro sub = AddSubMacro(Level(), {500, 500}, {});
  sub.Macro->Closed = false;
  Surface.OpenMacroLevel(*sub.Macro);
  // The centre is the scroll position plus half the client size: 1000 + 640 / 2 = 1320 and 30 +
  // 481 / 2 = 270. The odd height shows that the half is rounded down.
  Host.Client = {640, 481};
  Host.Scroll = {1000, 30};
  Surface.StepCircuit();
  EXPECT_EQ(BalloonText(Surface.MessageBalloon), "Bus contention at higher level");
  EXPECT_EQ(Surface.MessageBalloon.Orientation, 4);
  EXPECT_EQ(Surface.MessageBalloon.Anchor(), (TPoint{1320, 270}));
  EXPECT_FALSE(fight.First->Contention);
}

TEST_F(DrawingSurface, ARaceWhoseLastChangeFellInTheLastPassIsShownAtItsDevice) {
  // A source and 200 copying gates listed against the signal: the last change falls in pass
  // 200, and pass 201 changes nothing.
  std::vector<TTestGate*> gates(200);
  // Devices are filed in the order they are put, so counting down lists each gate before the one
  // that feeds it. A pass then carries the change only one gate further.
  for (int i = 199; i >= 0; --i)
    gates[static_cast<std::size_t>(i)] = Put<TTestGate>({60 * i, 0});
  Connect(Level(), *Put<TTestSource>({-100, 0}, 1)->Pin(0), *gates[0]->Pin(1));
  for (std::size_t i = 1; i < gates.size(); ++i)
    Connect(Level(), *gates[i - 1]->Pin(0), *gates[i]->Pin(1));
  EvalResult result = Surface.StepCircuit();
  ASSERT_TRUE(result.RaceCondition);
  EXPECT_EQ(BalloonText(Surface.MessageBalloon), "Race condition, process halted");
  // The signal enters at gates[0] and reaches gates.back() last, so that is the device the balloon
  // must name.
  EXPECT_EQ(Surface.MessageBalloon.Anchor(), CentreOf(*gates.back()));
}

TEST_F(DrawingSurface, ATroubleNamingNothingAtTheRootIsShownAtTheCentreOfTheVisiblePart) {
  // Added to the level directly, not through the surface, so no snapping or filing step of the
  // surface plays a part.
  auto* stopper = static_cast<TStopper*>(Level().AddObject(std::make_unique<TStopper>()));
  stopper->Report.RaceCondition = true;
  Level().Current = false;  // so that the root passes up what its device named: nothing
  Host.Client = {200, 100};
  Host.Scroll = {40, 60};
  Surface.StepCircuit();
  EXPECT_EQ(BalloonText(Surface.MessageBalloon), "Race condition, process halted");
  // 40 + 200 / 2 = 140 and 60 + 100 / 2 = 110.
  EXPECT_EQ(Surface.MessageBalloon.Anchor(), (TPoint{140, 110}));
}

TEST_F(DrawingSurface, BothFlagsKeepTheRaceTextAndAQuietStepKeepsTheBalloon) {
  auto* stopper = static_cast<TStopper*>(Level().AddObject(std::make_unique<TStopper>()));
  stopper->Report.BusContention = true;
  stopper->Report.RaceCondition = true;
  EvalResult result = Surface.StepCircuit();
  EXPECT_TRUE(result.BusContention && result.RaceCondition);
  // When both flags are set the race text is chosen, though contention was reported as well.
  EXPECT_EQ(BalloonText(Surface.MessageBalloon), "Race condition, process halted");

  stopper->Report = EvalResult{};
  // Emptied so that the check below sees only what the quiet step itself asks to have repainted.
  Host.Invalidations.clear();
  Surface.StepCircuit();
  EXPECT_TRUE(Surface.MessageBalloon.Visible);
  // A step without faults leaves the balloon up and has its rectangle painted again.
  EXPECT_TRUE(Host.WasInvalidated(Surface.MessageBalloon.GetBounds()));

  Press({5000, 5000});  // any press hides it first
  EXPECT_FALSE(Surface.MessageBalloon.Visible);
}

TEST_F(DrawingSurface, ANetSearchBetweenStepsLosesNoClockEdge) {
  // A tag on the clock's net is searched by the tidy-up after every edit.
  TTestSource* clock = Put<TTestSource>({0, 0}, 0, true);
  TTestLamp* lamp = Put<TTestLamp>({200, 0});
  TTagDevice* tag = Put<TTagDevice>({100, 100});
  TSolder* joint = Joint(Level(), {100, 0});
  Connect(Level(), *clock->Pin(0), *joint);
  Connect(Level(), *joint, *lamp->Pin(0));
  Connect(Level(), *joint, *tag->GetPin());
  std::string levels;
  for (int step = 0; step < 4; ++step) {
    // Runs the net search before each step. If it disturbed the values held on the pins, the lamp
    // would miss a change of the clock and the alternating pattern would break.
    ResolveTagKinds(Level());
    Surface.StepCircuit();
    levels += std::to_string(lamp->Level);
  }
  EXPECT_EQ(levels, "1010");
}

TEST_F(DrawingSurface, OpeningAndClosingALevelFollowsChangedPins) {
  TSubMacro sub = AddSubMacro(Level(), {200, 200}, {TTagDevice::tdInput});
  TTestSource* source = Put<TTestSource>({0, 180});
  TWire* wire = Connect(Level(), *source->Pin(0), *sub.Outline[0]);
  TMacro& root = Level();

  // Closing with an empty level stack must be harmless, as the root has no level above it.
  Surface.CloseMacroLevel();  // nothing open: nothing changes
  EXPECT_EQ(&Level(), &root);

  Surface.OpenMacroLevel(*sub.Macro);
  EXPECT_TRUE(Surface.IsInsideMacro());
  // Only the level shown is Current; opening and closing hand the flag over.
  EXPECT_FALSE(root.Current);
  EXPECT_TRUE(sub.Macro->Current);
  // Inside, the outline pin is moved (as the Template Editor would).
  sub.Outline[0]->Move(0, -30);
  sub.Outline[0]->UpdateVertices();
  Surface.CloseMacroLevel();

  EXPECT_EQ(&Level(), &root);
  EXPECT_TRUE(Surface.LevelStack.empty());
  EXPECT_FALSE(sub.Macro->Current);
  EXPECT_TRUE(root.Current);
  // The wire belongs to the root and was not touched while the macro was shown. Closing brings its
  // end to the moved pin; it is the last vertex because the wire was connected from the source to
  // the outline pin.
  EXPECT_EQ(wire->LastVertex(), CentreOf(*sub.Outline[0]));
}

// A new circuit, asked for while a macro level is shown: the levels close and the root is
// emptied, so no hollow chip is left behind.
TEST_F(DrawingSurface, ClearInsideAMacroClosesTheLevelsAndEmptiesTheRoot) {
  TMacro& root = Level();
  Put<TTestGate>({0, 0});
  TSubMacro sub = AddSubMacro(root, {200, 200}, {});
  TSubMacro inner = AddSubMacro(*sub.Macro, {0, 0}, {});
  Surface.OpenMacroLevel(*sub.Macro);
  // Two levels deep, so closing just the innermost one would not be enough.
  Surface.OpenMacroLevel(*inner.Macro);
  // Set by hand so that the check at the end shows Clear resetting it.
  Surface.Modified = true;
  Surface.Clear();
  EXPECT_FALSE(Surface.IsInsideMacro());
  // The root is emptied in place, not replaced, so references to it stay valid.
  EXPECT_EQ(Surface.CurrentMacro, &root);
  EXPECT_TRUE(root.Current);
  EXPECT_TRUE(root.IsEmpty());
  EXPECT_FALSE(Surface.Modified);
}

class SurfaceFiles : public DrawingSurface {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests running at the same time don't write
    // over each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("velmora-surface-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  // Also runs after a failed ASSERT, so no files are left behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// A closed macro file of plain devices: one device with an output pin, labelled.
std::filesystem::path WriteLibraryMacro(const std::filesystem::path& folder) {
  TMacro macro;
  // Written as open, so a Closed flag found true after inserting can't come from this value.
  macro.Closed = false;
  auto* device = static_cast<TTextDevice*>(macro.AddObject(std::make_unique<TTextDevice>()));
  device->AddPin(pkOutput, {10, 0});
  device->SetLabelText("inside");
  macro.Datasheet = "part.htm";
  const std::filesystem::path path = folder / "part.vlx";
  WriteFileAtomically(path, WriteCircuit(macro, "A part"));
  return path;
}

TEST_F(SurfaceFiles, SavingAndLoadingKeepTheCircuitAndItsName) {
  Put<TTextDevice>({100, 100})->SetLabelText("kept");
  Surface.Description = "Demo";
  const std::filesystem::path path = folder_ / "demo.vlx";
  Surface.SaveToFile(path);
  EXPECT_FALSE(Surface.Modified);
  EXPECT_EQ(Surface.FileName, path.string());

  // The circuit is emptied first, so what is checked below must have come from the file.
  Surface.Clear();
  ASSERT_TRUE(Surface.LoadFromFile(path));
  EXPECT_EQ(Surface.Description, "Demo");
  ASSERT_EQ(Level().Devices->Count(), 1);
  EXPECT_EQ(static_cast<TTextDevice*>(Level().Devices->Item(0))->GetLabelText(), "kept");
  EXPECT_FALSE(Level().Closed);
  EXPECT_TRUE(Level().Current);
  // The status text names the file without its folder, and the status display is hidden again once
  // progress has reached 100.
  EXPECT_EQ(Host.StatusTexts.back(), "Reading demo.vlx, please wait...");
  EXPECT_EQ(Host.Progress.back(), 100);
  EXPECT_FALSE(Host.StatusShown);
}

TEST_F(SurfaceFiles, UnreadableFilesLeaveTheCircuitAsItWas) {
  TTestGate* gate = Put<TTestGate>({0, 0});
  std::string circuit = WriteCircuit(Level(), "x");
  std::string later = circuit;
  later[3] = 35;  // version byte of the header
  const std::string broken = circuit.substr(0, circuit.size() / 2);
  std::string reason;
  // The reader is run on the same broken bytes to learn its own reason, so the expected message
  // needs no fixed offset. If it did not throw, reason would stay empty and the next check would
  // fail.
  try {
    velmora::ReadCircuit(broken);
  } catch (const EReadError& e) {
    reason = e.what();
  }
  EXPECT_NE(reason.find("(at byte "), std::string::npos) << reason;
  struct Case {
    const char* name;
    std::string bytes;
    TMessageKind kind;
    std::string text;
  } cases[] = {
      {"later.vlx", later, TMessageKind::Information, kLaterVersionMessage},
      {"template.vlp", WriteTemplate(Level()), TMessageKind::Error, kNotACircuitFileMessage},
      // The fixed text first, then why the reader gave up and where.
      {"broken.vlx", broken, TMessageKind::Error, ReadErrorMessage(reason)},
  };
  for (const Case& c : cases) {
    WriteFileAtomically(folder_ / c.name, c.bytes);
    EXPECT_FALSE(Surface.LoadFromFile(folder_ / c.name));
    ASSERT_FALSE(Host.Messages.empty());
    EXPECT_EQ(Host.Messages.back().Kind, c.kind) << c.name;
    EXPECT_EQ(Host.Messages.back().Text, c.text) << c.name;
    // Comparing the pointer shows that the old circuit was never replaced, not just rebuilt with
    // equal contents.
    EXPECT_EQ(Level().Devices->Item(0), gate) << c.name;
  }
}

TEST_F(SurfaceFiles, SavingInsideAMacroWritesThatMacroWithItsDatasheet) {
  TSubMacro sub = AddSubMacro(Level(), {200, 200}, {TTagDevice::tdInput});
  sub.Macro->Datasheet = "inner.pdf";
  sub.Macro->HelpTopic = "42";
  sub.Macro->Closed = false;
  Surface.OpenMacroLevel(*sub.Macro);
  const std::filesystem::path path = folder_ / "inner.vlx";
  // Saving writes the level shown, not the root.
  Surface.SaveToFile(path);
  TCircuitSummary summary = ReadCircuitSummary(ReadFileBytes(path));
  EXPECT_EQ(summary.Datasheet, "inner.pdf");
  EXPECT_EQ(summary.Topic, "42");
  // The one tag identifies the inner macro; the root holds only the macro device and no tag.
  EXPECT_EQ(velmora::ReadCircuit(ReadFileBytes(path)).Macro->Tags->Count(), 1);
}

TEST_F(SurfaceFiles, InsertedMacrosAreClosedEmbeddedSelectedAndResetTheCircuit) {
  TTestGate* gate = Put<TTestGate>({0, 0});
  // A leftover value again: inserting a macro must reset the circuit just as adding an input does.
  gate->Pin(1)->Value = 1;
  Surface.SetSelectMode(true);
  TMacro* inserted = Surface.InsertMacroFile(WriteLibraryMacro(folder_), 203, 107, true);
  ASSERT_NE(inserted, nullptr);
  EXPECT_TRUE(inserted->Closed);
  EXPECT_TRUE(inserted->Embedded);
  EXPECT_EQ(inserted->Datasheet, "part.htm");
  // The gate put first holds index 0, so the macro is appended after it.
  EXPECT_EQ(Level().Devices->Item(1), inserted);
  EXPECT_EQ(Surface.Handles.Selected(), inserted);
  EXPECT_EQ(gate->Pin(1)->Value, 0);
  // The default outline is 40 by 20: its top-left corner lands on snap(183, 97).
  EXPECT_FLOAT_EQ(inserted->GetExtent().MinX, 180);
  // The corner is 203 - 40 / 2 = 183 and 107 - 20 / 2 = 97; to the nearest ten that is 180 and
  // 100.
  EXPECT_FLOAT_EQ(inserted->GetExtent().MinY, 100);
}

}  // namespace
}  // namespace velmora
