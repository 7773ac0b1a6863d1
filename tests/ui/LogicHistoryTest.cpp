// The Logic History: which devices it lists and when it starts afresh, its samples and its value
// change dump against velmora-cli's, what it draws, and its buttons on the main window's run.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>

#include "UiTestSupport.h"
#include "cli/cCli.h"
#include "cli/cSignals.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "devices/ui/RenameDlg.h"
#include "platform/cFilePaths.h"
#include "tools/LogicAnalyserForm.h"

namespace velmora::test {
namespace {

// The source folder is a string literal given at build time and joined to the next one by the
// compiler, so the tests do not depend on the working directory.
QString Example(const char* name) {
  return QStringLiteral(VELMORA_SOURCE_DIR "/examples/") + QLatin1String(name);
}

// Runs the command line inside the test process. A non-zero result is reported with the error
// text, but the output is returned all the same and the caller goes on.
std::string Cli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli(args, out, err), 0) << err.str();
  return out.str();
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty text, which
// ReadDump then reports because "$enddefinitions" never comes.
std::string ReadText(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A value change dump as a viewer reads it. Anything a viewer would refuse fails the test.
struct TDump {
  // The second word of a "$scope" declaration; with several scopes the last one stays.
  std::string Scope;
  std::vector<std::pair<std::string, int>> Variables;          // name and width, in order
  // A time gets an entry only when a change follows it, so the size counts the times at which
  // something changed. The short ids are not kept, so two dumps that number their variables
  // differently still compare equal.
  std::map<long, std::map<std::string, std::string>> Changes;  // time: name: value
  bool operator==(const TDump&) const = default;
};

TDump ReadDump(const std::string& text) {
  std::istringstream in(text);
  TDump dump;
  // Changes in the dump name a variable by its short id; this leads back to the name and the width
  // declared for it.
  std::map<std::string, std::pair<std::string, int>> byId;
  std::string word;
  // Declarations: "$keyword ... $end" up to "$enddefinitions $end".
  while (in >> word && word != "$enddefinitions") {
    // Every declaration is read to its "$end", even one that is not used, so the next word read is
    // again a keyword.
    std::vector<std::string> body;
    for (std::string part; in >> part && part != "$end";)
      body.push_back(part);
    if (word == "$scope") {
      EXPECT_EQ(body.size(), 2u);
      if (body.size() == 2) dump.Scope = body[1];
    } else if (word == "$var") {
      EXPECT_EQ(body.size(), 4u) << "a variable is: kind width id name";
      // The four words are indexed below, so a shorter declaration has to be skipped here.
      if (body.size() != 4) continue;
      EXPECT_EQ(body[0], "wire");
      const int width = std::stoi(body[1]);
      // The insertion fails for an id already declared, since later changes could not tell the two
      // variables apart.
      EXPECT_TRUE(byId.emplace(body[2], std::pair{body[3], width}).second) << body[2];
      dump.Variables.emplace_back(body[3], width);
    } else {
      EXPECT_TRUE(word == "$version" || word == "$timescale" || word == "$upscope" ||
                  word == "$comment")
          << word;
    }
  }
  EXPECT_EQ(word, "$enddefinitions");
  in >> word;
  EXPECT_EQ(word, "$end");
  // Starting below zero lets "#0" pass as the first time, and lets the check below notice a change
  // that comes before any time.
  long time = -1;
  while (in >> word) {
    if (word[0] == '#') {
      const long next = std::stol(word.substr(1));
      EXPECT_GT(next, time) << "times only grow";
      time = next;
      continue;
    }
    EXPECT_GE(time, 0) << "a change before the first time";
    std::string value;
    std::string id;
    // A vector is two words, the value after "b" and then the id: "b0101 !" gives 0101 and "!". A
    // single bit is one word, value and id together: "1!" gives 1 and "!".
    if (word[0] == 'b') {
      value = word.substr(1);
      in >> id;
    } else {
      value = word.substr(0, 1);
      id = word.substr(1);
    }
    const auto variable = byId.find(id);
    if (variable == byId.end()) {
      ADD_FAILURE() << "undeclared id " << id;
      // Without a declaration there is no name or width to check against, so reading stops and the
      // dump stays incomplete.
      break;
    }
    // The value must be written in full width: "b011" for a variable four bits wide fails,
    // although leading zeros could be implied.
    EXPECT_EQ(static_cast<int>(value.size()), variable->second.second);
    EXPECT_EQ(value.find_first_not_of("01xz"), std::string::npos) << value;
    // The insertion fails when the same name changes twice at one time.
    EXPECT_TRUE(dump.Changes[time].emplace(variable->second.first, value).second);
  }
  return dump;
}

class LogicHistory : public MainWindow {
 protected:
  // The window is a child of the main form, so Start must have run before this is called.
  TAnalyserForm& Window() { return *form->findChild<TAnalyserForm*>(); }
  QAction* WindowItem(const char* name) {
    return Window().findChild<QAction*>(QString::fromLatin1(name));
  }
  // Steps with the window's own Step button.
  void Step(int times) {
    // The action is triggered directly, so this also works while the Logic History window is
    // hidden.
    for (int i = 0; i < times; ++i)
      WindowItem("AnalyserStep")->trigger();
  }
  // Returns the first device with the label, inputs before outputs. Without a match the test is
  // marked as failed and the first device is returned, only so that there is something to refer
  // to; the level must therefore hold at least one history device.
  THistoryDevice& Named(const std::string& label) {
    for (THistoryDevice* device : AllHistoryDevices()) {
      if (device->GetLabelText() == label) return *device;
    }
    ADD_FAILURE() << "no device " << label;
    return *AllHistoryDevices().front();
  }
  // Collects from the level shown, not from macros inside it, and in the order the window lists
  // its rows: inputs, then outputs. Items that keep no history are passed over.
  std::vector<THistoryDevice*> AllHistoryDevices() {
    std::vector<THistoryDevice*> all;
    for (const TGraphicList* list :
         {Surface().CurrentMacro->Inputs.get(), Surface().CurrentMacro->Outputs.get()}) {
      for (TSerialize* item : *list->Items)
        if (auto* device = dynamic_cast<THistoryDevice*>(item)) all.push_back(device);
    }
    return all;
  }
  // Goes through the device's own popup menu as a user would, then clears the selection so that
  // the next step starts with nothing selected.
  void Trace(THistoryDevice& device) {
    MenuFor(device);
    Trigger("PopHistory");
    Surface().Handles.ClearSelection();
  }
  QStringList RowNames() {
    QStringList names;
    for (const THistoryRow& row : Window().Plot().Rows)
      names << row.Name;
    return names;
  }
  // The window holds the traced devices of the level shown, their records emptied.
  void ExpectRebuilt(const QStringList& names, const char* after) {
    // Puts the event's name into each failure message, as one test calls this helper many times.
    SCOPED_TRACE(after);
    EXPECT_EQ(RowNames(), names);
    std::vector<THistoryDevice*> shown;
    for (const THistoryRow& row : Window().Plot().Rows) {
      shown.push_back(row.Device);
      EXPECT_TRUE(row.Device->History.empty()) << row.Name.toStdString();
    }
    // Comparing the pointers catches a row that has the right name but still refers to a device
    // from before the rebuild.
    EXPECT_EQ(shown, Surface().CollectHistoryDevices());
    // The counter starts at 1, not 0, so three steps after a rebuild bring it to 4.
    EXPECT_EQ(Window().CycleCounter(), 1);
  }
  // Every input and output of the traffic light traced, the window open, n steps made.
  void TraceTrafficLight(int steps) {
    Start({Example("traffic-light.vlx")});
    // Tracing comes before the steps because adding a device empties the records; traced this way,
    // all rows hold exactly the samples of the given steps.
    for (THistoryDevice* device : AllHistoryDevices())
      Trace(*device);
    Trigger("SpeedProbeWindow");
    Step(steps);
  }
};

TEST_F(LogicHistory, ListsTheTracedInputsThenOutputsOfTheShownLevelAndStartsAfreshAfterEachEvent) {
  Start({Example("traffic-light.vlx")});
  Trigger("SpeedProbeWindow");
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(RowNames().isEmpty());
  // The output is traced first and the input second, yet the input must be listed first: the order
  // follows the level, not the order of tracing.
  Trace(Named("green"));
  Trace(Named("red timer"));
  ExpectRebuilt({"red timer", "green"}, "Add to Logic History");

  // Each event below is preceded by three steps, so that there are records to empty and a counter
  // to set back. Without them ExpectRebuilt would pass even if the event did nothing to the
  // records.
  Step(3);
  EXPECT_EQ(Named("red timer").History, "111");
  EXPECT_EQ(Window().CycleCounter(), 4);
  Trigger("SpeedRun");
  Trigger("SpeedStop");
  ExpectRebuilt({"red timer", "green"}, "Run");

  Step(3);
  Trace(Named("amber"));
  ExpectRebuilt({"red timer", "amber", "green"}, "Add to Logic History");

  Step(3);
  MenuFor(Named("amber"));
  {
    // The answer has to be waiting before the command is triggered, because a modal dialog keeps
    // the trigger from returning until it is closed.
    TModalAnswers answers({Fill<TRenameDialog>(
        [](TRenameDialog& dialog) { dialog.Field()->setText(QStringLiteral("yellow")); })});
    Trigger("PopName");
  }
  ExpectRebuilt({"red timer", "yellow", "green"}, "Text");

  Step(3);
  MenuFor(Named("yellow"));
  {
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Trigger("PopDelete");
  }
  ExpectRebuilt({"red timer", "green"}, "Delete");

  Step(3);
  // The deleted device comes back with its tracing still on, and in its old place between the two
  // others.
  Trigger("EditUndo");
  ExpectRebuilt({"red timer", "yellow", "green"}, "Undo");

  // A cut device leaves the window at once; the others keep their records.
  Step(3);
  MenuFor(Named("yellow"));
  Trigger("PopCut");
  // ExpectRebuilt does not fit here, since it demands empty records. The three samples of "green"
  // must outlive the cut.
  EXPECT_EQ(RowNames(), QStringList({"red timer", "green"}));
  EXPECT_EQ(Named("green").History.size(), 3u);

  // The new macro has no traced devices inside, so entering it empties the list, and closing it
  // brings back the rows of the outer level.
  auto& macro = Add<TMacro>({500, 400});
  MenuFor(macro);
  Trigger("EditMacro");
  ExpectRebuilt({}, "Edit Macro");
  Click("SpeedCloseMacro");
  ExpectRebuilt({"red timer", "green"}, "Close Macro");

  Step(3);
  // The changes are marked as saved because no answer is queued here for a question about them.
  Surface().SetModified(false);
  form->ReopenFileClick(Example("traffic-light.vlx"));
  // The file on disk has no traced devices, as the empty list at the start of this test showed.
  ExpectRebuilt({}, "Reopen");
  Trace(Named("red"));
  Step(3);
  Surface().SetModified(false);
  Trigger("SpeedNew");
  ExpectRebuilt({}, "New");
}

TEST_F(LogicHistory, OpeningTheWindowKeepsTheRecordsAndAnUnlabelledDeviceIsUntitled) {
  Start();
  auto& led = Add<TLEDDevice>({300, 200});
  Trace(led);
  // Samples are recorded although the window has not been opened yet. Opening it must then show
  // these two and not start afresh, unlike tracing another device.
  Step(2);
  Trigger("SpeedProbeWindow");
  EXPECT_TRUE(form->Command("SpeedProbeWindow")->isChecked());
  EXPECT_EQ(RowNames(), QStringList{"[untitled]"});
  EXPECT_EQ(led.History, "00");
  Trigger("SpeedProbeWindow");
  EXPECT_FALSE(Window().isVisible());
  // The menu's handler is called before the check mark is read, as when a user opens the menu.
  form->MenuToolsClick();
  EXPECT_FALSE(form->Command("SpeedProbeWindow")->isChecked());
}

TEST_F(LogicHistory, SamplesAfterStepsAreWhatTheCommandLineRunReports) {
  constexpr int kSteps = 40;
  // Both runs start from the same file and make the same number of steps, so sample i of a row
  // must equal line i of the table.
  TraceTrafficLight(kSteps);
  const std::string csv = Cli({"run", Example("traffic-light.vlx").toStdString(), "--steps",
                               std::to_string(kSteps), "--format", "csv"});
  // The columns of the run: the header's names, then one digit per step.
  std::istringstream lines(csv);
  std::string line;
  // The first line holds the names. The lines "a,b", "0,1" and "1,1" would give the columns a =
  // "01" and b = "11".
  std::getline(lines, line);
  std::vector<std::string> names;
  // The stream has its own copy of the header, so the same string can take each name in turn.
  for (std::istringstream header(line); std::getline(header, line, ',');)
    names.push_back(line);
  std::map<std::string, std::string> columns;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    for (const std::string& name : names) {
      std::getline(cells, line, ',');
      columns[name] += line;
    }
  }
  ASSERT_EQ(Window().Plot().Rows.size(), 6u);
  for (const THistoryRow& row : Window().Plot().Rows) {
    ASSERT_EQ(row.Device->History.size(), static_cast<std::size_t>(kSteps));
    // A name the command line did not print yields an empty column here, which cannot equal forty
    // samples, so a wrong DumpName fails too.
    EXPECT_EQ(row.Device->History, columns[row.DumpName]) << row.DumpName;
  }
  // Two rows that differ show that the comparison above was not made between columns that are all
  // alike.
  EXPECT_NE(columns["red"], columns["green"]);
}

TEST_F(LogicHistory, TheExportedDumpIsTheCommandLineRunsDump) {
  constexpr int kSteps = 50;
  TraceTrafficLight(kSteps);
  const QString exported = PathOf(QStringLiteral("window.vcd"));
  {
    // With no folder remembered, the dialog has to fall back to the documents folder, which
    // ChooseFrom is given to compare with.
    form->LastFolder.clear();
    TModalAnswers answers({ChooseFrom(DocumentsFolder(), exported)});
    WindowItem("AnalyserExportVcd")->trigger();
    EXPECT_TRUE(answers.AllUsed());
  }
  // The dialog started in the documents folder, the first used; the next starts where it ended.
  EXPECT_EQ(QDir(form->LastFolder).canonicalPath(), QDir(files.path()).canonicalPath());
  {
    // The second export writes to the same path, so the file read below is the one from this
    // dialog.
    TModalAnswers answers({ChooseFrom(files.path(), exported)});
    WindowItem("AnalyserExportVcd")->trigger();
    EXPECT_TRUE(answers.AllUsed());
  }
  const QString run = PathOf(QStringLiteral("run.vcd"));
  Cli({"run", Example("traffic-light.vlx").toStdString(), "--steps", std::to_string(kSteps),
       "--quiet", "--vcd", run.toStdString()});

  // The dumps are compared as parsed, not byte by byte, so ids and header texts such as "$version"
  // may differ between the two.
  const TDump fromWindow = ReadDump(ReadText(exported));
  EXPECT_EQ(fromWindow, ReadDump(ReadText(run)));
  EXPECT_EQ(fromWindow.Scope, "Traffic_light");
  // These checks rule out two dumps that agree only because both are empty or hardly change. The
  // first changes are at time 1.
  EXPECT_EQ(fromWindow.Variables.size(), 6u);
  EXPECT_GT(fromWindow.Changes.size(), 4u);
  EXPECT_EQ(fromWindow.Changes.begin()->first, 1);
}

// The counter's clock and an unlabelled LED beside it: the LED's row is named as the command
// line names it, and both rows carry every step's sample.
TEST_F(LogicHistory, TheCounterWithAnUnlabelledLedShowsCommandLineNames) {
  Start({Example("counter.vlx")});
  auto& led = Add<TLEDDevice>({40, 40});
  Trace(Named("clock"));
  Trace(led);
  Trigger("SpeedProbeWindow");
  Step(24);
  const THistoryPlot& plot = Window().Plot();
  ASSERT_EQ(plot.Rows.size(), 2u);
  EXPECT_EQ(plot.ShownName(plot.Rows[0]), QStringLiteral("clock"));
  // The expected name is worked out from the level by the naming functions of the command line, so
  // it holds whatever number the LED gets.
  const std::string cliName = NameOf(NameDevices(*Surface().CurrentMacro), &led);
  EXPECT_EQ(plot.ShownName(plot.Rows[1]).toStdString(), cliName);
  EXPECT_NE(cliName.find("TLEDDevice#"), std::string::npos);
  for (const THistoryRow& row : plot.Rows)
    EXPECT_EQ(row.Device->History.size(), 24u);
  // The height follows the plot, with room to spare around it, so that the picture shows both
  // rows.
  Window().resize(720, plot.Height() + 140);
  KeepScreenshot(Window().grab().toImage(), QStringLiteral("logic-history-counter.png"));
}

TEST_F(LogicHistory, RunStopPauseAndStepActOnTheMainWindowAndFollowIt) {
  Start();
  auto& led = Add<TLEDDevice>({300, 200});
  Trace(led);
  Trigger("SpeedProbeWindow");
  QAction* run = WindowItem("AnalyserRun");
  QAction* pause = WindowItem("AnalyserPause");

  // First the window's buttons drive the main window, then the main window's button and keys
  // change the state shown here, so both directions are covered.
  run->trigger();
  EXPECT_TRUE(Down("SpeedRun"));
  EXPECT_TRUE(form->Clock.isActive());
  Click("SpeedStop");
  EXPECT_FALSE(run->isChecked());
  Key(Qt::Key_F9);
  EXPECT_TRUE(run->isChecked());
  WindowItem("AnalyserStop")->trigger();
  EXPECT_FALSE(Down("SpeedRun"));

  pause->trigger();
  EXPECT_TRUE(Down("SpeedPause"));
  Key(Qt::Key_F11);
  EXPECT_FALSE(pause->isChecked());

  // The counter is compared with its value before the step, whereas the record must hold exactly
  // the two samples of this one step.
  const int counted = Window().CycleCounter();
  form->findChild<QAction*>(QStringLiteral("PopFullCycle"))->trigger();
  WindowItem("AnalyserStep")->trigger();
  EXPECT_EQ(led.History.size(), 2u);  // two evaluations, one cycle
  EXPECT_EQ(Window().CycleCounter(), counted + 1);
}

TEST_F(LogicHistory, StaysWhereItWasLeftBetweenRuns) {
  Start();
  Trigger("SpeedProbeWindow");
  Window().move(40, 50);
  Window().resize(420, 230);
  // The settings are read only after the form has closed. The second Start gives no command to
  // open the window, so it must be visible from the stored state alone.
  ASSERT_TRUE(form->close());
  EXPECT_EQ(StoredSetting(QStringLiteral("Logic History/Visible")).toInt(), 1);
  EXPECT_EQ(StoredSetting(QStringLiteral("Logic History/Width")).toInt(), 420);

  Start();
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().size(), QSize(420, 230));
}

// ---------------------------------------------------------------------------------------------
// The window on its own: cycles, colours and what it draws.

class AnalyserWindow : public ::testing::Test {
 protected:
  // The level owns both devices; the pointers kept here are borrowed and stay good as long as the
  // level does.
  AnalyserWindow() {
    clock_ = &Add(std::make_unique<TClockDevice>());
    led_ = &Add(std::make_unique<TLEDDevice>());
    led_->SetLabelText("lamp");
  }
  template <class T>
  T& Add(std::unique_ptr<T> device) {
    // AddObject hands back the object just passed in under its base type, so the cast to T is
    // certain to fit.
    return static_cast<T&>(*level_.AddObject(std::move(device)));
  }
  void List(std::vector<THistoryDevice*> devices) {
    window_.RebuildAndReset(level_, "test", devices);
  }
  // As the main window does after each tick: the samples recorded, then the window told.
  void Tick(const std::string& clock, const std::string& led) {
    // The samples must be in the records before Stepped is called. Each string is appended as it
    // is, one digit for one tick.
    clock_->History += clock;
    led_->History += led;
    window_.Stepped();
  }
  QString Status() { return window_.findChild<QLabel*>(QStringLiteral("StatusPanel"))->text(); }
  TTraceArea& Area() {
    return *dynamic_cast<TTraceArea*>(
        window_.findChild<QScrollArea*>(QStringLiteral("TraceArea"))->widget());
  }
  // Grabs the widget inside the scroll area and not the visible part, so pixel positions are the
  // plot's own and do not shift with scrolling.
  QImage Traces() {
    auto* area = window_.findChild<QScrollArea*>(QStringLiteral("TraceArea"));
    return area->widget()->grab().toImage();
  }

  // Declared before the window so that it is destroyed after it: the window's rows point to
  // devices that this level owns.
  TMacro level_;
  TClockDevice* clock_;
  TLEDDevice* led_;
  TAnalyserForm window_;
};

TEST_F(AnalyserWindow, TheRangeSetsTheCycleLengthAndTheStatusCountsCompletedCycles) {
  struct TCase {
    int Range;
    const char* Length;
  };
  // The length is two to the power of the range: 5 gives 32, 2 gives 4 and 8 gives 256.
  for (const TCase& c : {TCase{5, "32"}, {2, "4"}, {8, "256"}}) {
    window_.SetRange(c.Range);
    EXPECT_EQ(window_.findChild<QLineEdit*>(QStringLiteral("CycleLength"))->text(), c.Length);
  }

  window_.show();
  List({clock_, led_});
  // One sample is only half a clock cycle, so nothing is reported until the second.
  Tick("0", "1");
  EXPECT_EQ(Status(), "");
  Tick("1", "0");
  EXPECT_EQ(Status(), "Cycle 1 completed");

  window_.SetRange(2);
  List({clock_, led_});
  // Ten ticks are five clock cycles, but range 2 makes the length 4. The status therefore stays at
  // cycle 4, and the row shows eight samples, two for each of the four cycles.
  for (int i = 0; i < 10; ++i)
    Tick(i % 2 == 0 ? "0" : "1", "1");
  EXPECT_EQ(Status(), "Cycle 4 completed");
  EXPECT_EQ(window_.Plot().ShownSamples(window_.Plot().Rows[1]), 8);

  // With no rows there is nothing to count, so stepping must leave the status empty.
  List({});
  window_.Stepped();
  window_.Stepped();
  EXPECT_EQ(Status(), "");
}

TEST_F(AnalyserWindow, DigitsAreGreyedOutsideTheHighlightedHalfOfTheClock) {
  const QColor navy(0, 0, 128);
  const QColor red(180, 0, 0);
  const QColor silver(192, 192, 192);
  struct TCase {
    bool Highlight;
    bool WithClock;
    QColor Odd, Even;  // the LED's 1st, 3rd, ... and 2nd, 4th, ... digits
  };
  // With the clock traced, the setting decides which half is greyed: the odd digits when it is on,
  // the even ones when it is off. Without a clock there are no halves, and the lamp keeps its own
  // colour throughout.
  for (const TCase& c : {TCase{true, true, silver, red}, TCase{false, true, red, silver},
                         TCase{true, false, red, red}}) {
    std::vector<THistoryDevice*> devices{led_};
    if (c.WithClock) devices.insert(devices.begin(), clock_);
    List(devices);
    // This is a copy, so changing the setting on it leaves the window's plot alone.
    THistoryPlot plot = window_.Plot();
    plot.HighlightClockHigh = c.Highlight;
    const THistoryRow& lamp = plot.Rows.back();
    // Digits are counted from 1. No ticks are made in this test, so the colour has to come from
    // the digit's place and not from a recorded sample.
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(plot.DigitColour(lamp, k), k % 2 == 1 ? c.Odd : c.Even) << k;
    if (c.WithClock) {
      EXPECT_EQ(plot.DigitColour(plot.Rows.front(), 1), navy);
      EXPECT_EQ(plot.DigitColour(plot.Rows.front(), 2), navy);
    }
  }
}

TEST_F(AnalyserWindow, WaveformsAndDigitsAreDrawnWhereTheRowsAndSamplesAre) {
  window_.show();
  window_.findChild<QAction*>(QStringLiteral("AnalyserReadable"))->trigger();  // compact rows
  ASSERT_FALSE(window_.Plot().Readable);
  List({clock_, led_});
  Tick("0", "1");
  Tick("1", "1");
  Tick("0", "0");
  // Waveform: sample i from x = 10 + 8 + 8i, high at the row's top, low 8 below.
  const QImage waves = Traces();
  // Compact rows are 16 pixels apart: the clock's starts at 8 and the lamp's at 24.
  const int clockTop = 8;
  const int ledTop = 24;
  // Sample 0 covers x from 18 to 26, sample 1 up to 34 and sample 2 up to 42. The points 22, 30
  // and 38 are their middles, away from the edges, and 26 is the border where the clock rises.
  EXPECT_EQ(waves.pixelColor(22, clockTop + 8), QColor(0, 0, 128));  // clock low
  EXPECT_EQ(waves.pixelColor(30, clockTop), QColor(0, 0, 128));      // clock high
  EXPECT_EQ(waves.pixelColor(26, clockTop + 4), QColor(0, 0, 128));  // the rising edge
  EXPECT_EQ(waves.pixelColor(22, ledTop), QColor(180, 0, 0));        // lamp lit
  EXPECT_EQ(waves.pixelColor(38, ledTop + 8), QColor(180, 0, 0));    // then dark
  // The same column as the lit lamp, but at the low level: the background must show there, so the
  // trace is not drawn at both levels.
  EXPECT_EQ(waves.pixelColor(22, ledTop + 8), QColor(255, 255, 240));

  window_.findChild<QAction*>(QStringLiteral("AnalyserDisplay"))->trigger();
  EXPECT_FALSE(window_.Plot().Waveform);
  const QImage digits = Traces();
  // The lamp's first digit is greyed, its second not: some pixel of each cell shows it.
  const auto hasColour = [&](int x, int top, const QColor& colour) {
    for (int dx = 0; dx < 8; ++dx)
      for (int dy = 0; dy < 16; ++dy)
        if (digits.pixelColor(x + dx, top + dy) == colour) return true;
    return false;
  };
  // Digit cells begin at x = 10 and are 8 wide, so the second one begins at 18.
  EXPECT_TRUE(hasColour(10, ledTop, QColor(192, 192, 192)));
  EXPECT_TRUE(hasColour(18, ledTop, QColor(180, 0, 0)));
  EXPECT_TRUE(hasColour(10, clockTop, QColor(0, 0, 128)));
}

// The readable layout: rows twice the names' height under a ruler, 2-pixel traces in the row's
// colour (lightened on a dark palette), a cursor reading every row, command-line names.
TEST_F(AnalyserWindow, TheReadableLayoutHasTallRowsARulerACursorAndCommandLineNames) {
  // The level now has two LEDs, which is why the name expected further down ends in "#2".
  Add(std::make_unique<TLEDDevice>());  // unlabelled
  auto* unnamed = static_cast<TLEDDevice*>(level_.Outputs->Item(level_.Outputs->Count() - 1));
  struct TCase {
    const char* Name;
    QPalette Palette;
  };
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(60, 120, 200));
  for (const TCase& c : {TCase{"light", QPalette(QColor(240, 240, 240))}, TCase{"dark", dark}}) {
    SCOPED_TRACE(c.Name);
    window_.setPalette(c.Palette);
    window_.show();
    ASSERT_TRUE(window_.Plot().Readable);  // at first
    List({clock_, led_, unnamed});
    // The clock alternates from 0 and the lamp records "111000", so its trace falls between the
    // third and the fourth sample.
    for (int i = 0; i < 6; ++i)
      Tick(i % 2 == 0 ? "0" : "1", i < 3 ? "1" : "0");
    // Tick feeds only the clock and the lamp. The third record is set in one go to the same six
    // samples, and the window is told once more.
    unnamed->History = "111111";
    window_.Stepped();
    const THistoryPlot& plot = window_.Plot();
    EXPECT_GE(plot.RowHeight(), 2 * plot.TextHeight);
    EXPECT_EQ(plot.ShownName(plot.Rows[1]), "lamp");
    EXPECT_EQ(plot.ShownName(plot.Rows[2]), "TLEDDevice#2");
    EXPECT_EQ(plot.Rows[2].Name, "[untitled]");  // the data stays

    // The lamp is lit for the first three samples: its trace, two pixels thick, at the top.
    const QImage waves = Traces();
    const QColor base = Area().palette().color(QPalette::Base);
    const QColor lamp = TraceColour(TTraceKind::Other, Area().palette());
    const int lampHigh = plot.RowTop(1) + 4;
    // Four pixels into the second sample, where the lamp is high on both sides, so no edge is
    // near.
    const int x = plot.SampleX(1) + 4;
    // The trace covers the row above lampHigh and lampHigh itself; two pixels lower the background
    // must be back.
    EXPECT_EQ(waves.pixelColor(x, lampHigh - 1), lamp);
    EXPECT_EQ(waves.pixelColor(x, lampHigh), lamp);
    EXPECT_EQ(waves.pixelColor(x, lampHigh + 2), base);
    EXPECT_GT(std::abs(lamp.lightness() - base.lightness()), 80);  // stands out on either
    // The ruler: a tick at the first cycle's start, above the rows.
    const int tickX = plot.SampleX(0);
    EXPECT_NE(waves.pixelColor(tickX, plot.TopMargin() - 4), base);

    // The cursor on the fourth sample marks every row there.
    TTraceArea* area = &Area();
    // The pointer is inside the first row only, two pixels into the fourth sample, yet all rows
    // have to show the mark.
    const QPointF pointer(plot.SampleX(3) + 2, plot.RowTop(0) + 3);
    QMouseEvent move(QEvent::MouseMove, pointer, area->mapToGlobal(pointer), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The event is delivered before this call returns, so the cursor can be read on the next line
    // and the real pointer is not needed.
    QCoreApplication::sendEvent(area, &move);
    ASSERT_EQ(area->CursorSample(), 3);
    const QImage marked = Traces();
    KeepScreenshot(window_.grab().toImage(),
                   QStringLiteral("logic-history-%1.png").arg(QString::fromLatin1(c.Name)));
    const QColor highlight = area->palette().color(QPalette::Highlight);
    for (int r = 0; r < 3; ++r) {
      bool found = false;
      // Searches twelve columns at half the row's height for the palette's highlight colour, so
      // the mark may begin at a slightly different place.
      for (int dx = 4; dx < 16 && !found; ++dx)
        found = marked.pixelColor(plot.SampleX(3) + dx, plot.RowTop(r) + plot.RowHeight() / 2) ==
                highlight;
      EXPECT_TRUE(found) << "row " << r;
    }
    // Hidden again so that the second palette also goes through a fresh showing.
    window_.hide();
  }
}

TEST_F(AnalyserWindow, HelpTopicsAsksForTheWindowsTopicOnceHelpIsThere) {
  QAction* help = window_.findChild<QAction*>(QStringLiteral("AnalyserHelpTopics"));
  window_.show();
  EXPECT_FALSE(help->isEnabled());
  std::vector<std::string> asked;
  // The item was disabled while there was no handler. The window is hidden and shown again once
  // the handler is set, and the item must then be enabled.
  window_.OnHelp = [&](const std::string& topic) { asked.push_back(topic); };
  window_.hide();
  window_.show();
  ASSERT_TRUE(help->isEnabled());
  help->trigger();
  // Comparing the whole list also proves that a single click asks only once.
  EXPECT_EQ(asked, std::vector<std::string>{"LogicHistory.htm"});
}

}  // namespace
}  // namespace velmora::test
