// The context menus of the selection: which items each kind of selection shows, which of them
// work, and what the submenus tick as they open.

#include <QMenu>

#include "UiTestSupport.h"
#include "circuit/cTagDevice.h"
#include "devices/cFlipFlop.h"
#include "devices/cGText.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"

namespace velmora::test {
namespace {

// Construction starts the main window, so a test can place objects at once. Enabled and Checked
// read an item's state at the moment of the call, so after changing an object a test opens the
// menu or submenu again before asking.
class DeviceMenu : public MainWindow {
 protected:
  DeviceMenu() { Start(); }

  // The named items of the menu that are shown, in menu order.
  static QStringList Shown(const QMenu& menu) {
    // Separators with a name are listed too, so the expected lists can pin their place. An item
    // that is shown but greyed out still counts, and tests of that state use Enabled.
    QStringList names;
    for (const QAction* item : menu.actions()) {
      if (item->isVisible() && !item->objectName().isEmpty()) names.append(item->objectName());
    }
    return names;
  }
  bool Enabled(const char* name) { return Item(name)->isEnabled(); }
  bool Checked(const char* name) { return Item(name)->isChecked(); }
};

// Returns the device as a pointer to its base class, so that New<TLEDDevice> and
// New<TNumericDevice> have the same function type and fit one table column. T has to derive from
// TOutputDevice.
template <class T>
std::unique_ptr<TOutputDevice> New() {
  return std::make_unique<T>();
}

const QStringList kEditItems = {"PopCut", "PopCopy", "PopPaste"};
const QStringList kDelete = {"SeparatorThree", "PopDelete"};

// Joins the groups in the order given, and the result is compared as a list, so order counts as
// well as content. Items({kEditItems, kDelete}) gives five names, from PopCut to PopDelete.
QStringList Items(std::initializer_list<QStringList> parts) {
  QStringList all;
  for (const QStringList& part : parts)
    all += part;
  return all;
}

TEST_F(DeviceMenu, EachKindOfSelectionShowsItsOwnItems) {
  struct Case {
    const char* kind;
    // Runs only inside the loop, once the circuit is new. The lambdas spell out their return type
    // because a deduced one would be a value, and the menu would then be asked for a copy instead
    // of the object in the circuit.
    std::function<TGraphicObject&()> make;
    QStringList shown;
  };
  const Case cases[] = {
      {"inverter",
       [this]() -> TGraphicObject& {
         return Add<TNotGate>({100, 100});
       },
       Items({kEditItems, kDelete})},
      {"XOR gate",
       [this]() -> TGraphicObject& {
         return Add<T2XorGate>({100, 100});
       },
       Items({kEditItems, kDelete})},
      {"tri-state buffer",
       [this]() -> TGraphicObject& {
         return Add<TTriState>({100, 100});
       },
       Items({kEditItems, kDelete})},
      {"AND gate",
       [this]() -> TGraphicObject& {
         return Add<T3AndGate>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "PopInputs"}, kDelete})},
      {"flip-flop",
       [this]() -> TGraphicObject& {
         return Add<TJKFlipFlop>({100, 100});
       },
       Items({kEditItems, kDelete})},
      {"memory",
       [this]() -> TGraphicObject& {
         return Add<TMemoryDevice>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "PopEditMemory"}, kDelete})},
      {"annotation",
       [this]() -> TGraphicObject& {
         auto text = std::make_unique<TGraphicText>();
         // The text is set while this function still owns the annotation. After the move only the
         // reference returned by Add may be used.
         text->SetText("note");
         return Add(std::move(text), {100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "EditAnnotation", "PopNameMacro"}, kDelete})},
      {"sequence generator",
       [this]() -> TGraphicObject& {
         return Add<TBitGenerator>({100, 100});
       },
       Items({kEditItems,
              {"SeparatorOne", "EditSequence", "PopName", "PopTextStyle", "SeparatorTwo",
               "PopHistory"},
              kDelete})},
      {"clock",
       [this]() -> TGraphicObject& {
         return Add<TClockDevice>({100, 100});
       },
       Items({kEditItems,
              {"SeparatorOne", "PopName", "PopTextStyle", "SeparatorTwo", "PopHistory"},
              kDelete})},
      {"macro without datasheet",
       [this]() -> TGraphicObject& {
         return Add<TMacro>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "EditMacro"}, kDelete})},
      {"macro with datasheet",
       [this]() -> TGraphicObject& {
         auto macro = std::make_unique<TMacro>();
         // The file name is the only difference from the case before, and it alone brings in
         // PopViewDatasheet.
         macro->Datasheet = "adder.htm";
         return Add(std::move(macro), {100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "EditMacro", "PopViewDatasheet"}, kDelete})},
      {"LED",
       [this]() -> TGraphicObject& {
         return Add<TLEDDevice>({100, 100});
       },
       Items({kEditItems,
              {"SeparatorOne", "PopChangeColor", "PopName", "PopTextStyle", "SeparatorTwo",
               "PopHistory"},
              kDelete})},
      {"7-segment LED",
       [this]() -> TGraphicObject& {
         return Add<TLEDSegmentDevice>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "PopChangeColor", "PopName", "PopCommon"}, kDelete})},
      {"numeric display",
       [this]() -> TGraphicObject& {
         return Add<TNumericDevice>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "PopChangeColor", "PopProperties"}, kDelete})},
      {"switch",
       [this]() -> TGraphicObject& {
         return Add<TInteractiveSwitch>({100, 100});
       },
       Items({kEditItems, {"SeparatorOne", "SetSwitchType", "PopName", "PopTextStyle"}, kDelete})},
      {"interactive input",
       [this]() -> TGraphicObject& {
         return Add<TInteractiveInput>({100, 100});
       },
       Items({kEditItems,
              {"SeparatorOne", "PopName", "PopTextStyle", "SeparatorTwo", "PopHistory",
               "PopPulseInput"},
              kDelete})},
      {"Vcc",
       [this]() -> TGraphicObject& {
         return Add<TSupply>({100, 100});
       },
       Items({kEditItems, kDelete})},
      {"wire",
       [this]() -> TGraphicObject& {
         auto& from = Add<TNotGate>({100, 100});
         auto& to = Add<TNotGate>({250, 100});
         Wire(*PinOfKind(from, pkOutput), *PinOfKind(to, pkInput));
         // Goes back to the select tool, because a right-click during wiring can end a wire on a
         // tag instead of opening a menu.
         Click("SpeedSelect");
         // The circuit was empty before this case, so its single wire is at index 0. A wire offers
         // deletion alone, without the edit items or a separator.
         return *Surface().CurrentMacro->Wires->Item(0);
       },
       QStringList{"PopDelete"}},
  };
  for (const Case& c : cases) {
    // Adding the previous object changed the circuit. The flag is cleared before SpeedNew because
    // the loop has no answer ready for a question about unsaved changes.
    Surface().SetModified(false);
    Click("SpeedNew");
    EXPECT_EQ(Shown(*MenuFor(c.make())), c.shown) << c.kind;
  }

  Surface().SetModified(false);
  Click("SpeedNew");
  // An LED alone would also offer its colour, name and history, but a group is left with the edit
  // items and deletion. The click at (150, 100) falls between the two devices, inside the box of
  // the selection.
  Add<TNotGate>({100, 100});
  Add<TLEDDevice>({200, 100});
  Key(Qt::Key_A, Qt::ControlModifier);
  ClickCanvas({150, 100}, Qt::RightButton);
  ASSERT_TRUE(form->HandlesMenu()->isVisible());
  form->HandlesMenu()->hide();
  // An action keeps its visible flag when the popup is hidden, so the list can still be read here.
  EXPECT_EQ(Shown(*form->HandlesMenu()), Items({kEditItems, kDelete})) << "group";
}

TEST_F(DeviceMenu, InputsWorkOnlyOnAnUnwiredGate) {
  auto& gate = Add<T2AndGate>({100, 100});
  MenuFor(gate);
  EXPECT_TRUE(Enabled("PopInputs"));
  auto& led = Add<TLEDDevice>({250, 100});
  // A wire at the output is enough to block a change of the inputs, even with both inputs free.
  // The item stays in the menu and is only greyed out, hence the two separate checks below.
  Wire(*PinOfKind(gate, pkOutput), *PinOfKind(led, pkInput));
  Click("SpeedSelect");
  MenuFor(gate);
  EXPECT_TRUE(Item("PopInputs")->isVisible());
  EXPECT_FALSE(Enabled("PopInputs"));
}

TEST_F(DeviceMenu, TextStyleNeedsALabelAndNameMacroTheRootLevel) {
  auto& input = Add<TInteractiveInput>({100, 100});
  MenuFor(input);
  EXPECT_FALSE(Enabled("PopTextStyle"));
  // The menu has to be opened again after the label changes, since the item's state is checked as
  // of that opening.
  input.SetLabelText("start");
  MenuFor(input);
  EXPECT_TRUE(Enabled("PopTextStyle"));

  auto& macro = Add<TMacro>({300, 300});
  // EditMacroClick works on the selection, so the macro is selected first. The annotation added
  // afterwards then lies inside the macro and not at the root level.
  Surface().Handles.Select(&macro);
  form->EditMacroClick();
  auto text = std::make_unique<TGraphicText>();
  text->SetText("inside");
  MenuFor(Add(std::move(text), {100, 100}));
  EXPECT_TRUE(Item("EditAnnotation")->isVisible());
  EXPECT_FALSE(Item("PopNameMacro")->isVisible());
}

TEST_F(DeviceMenu, TheToolWindowsCommandsAreEnabledOnAFreshWindow) {
  auto macro = std::make_unique<TMacro>();
  macro->Datasheet = "adder.htm";
  TMacro& withDatasheet = Add(std::move(macro), {300, 300});
  auto& tag = Add<TTagDevice>({100, 300});
  auto& clock = Add<TClockDevice>({100, 100});
  MenuFor(withDatasheet);
  EXPECT_TRUE(Enabled("PopViewDatasheet"));
  MenuFor(tag);
  EXPECT_TRUE(Enabled("PopTemplateEditor"));
  MenuFor(clock);
  EXPECT_TRUE(Enabled("PopHistory"));
  // The template editor is also reached from the Tools menu, whose handler runs here before the
  // state of its item is read.
  form->MenuToolsClick();
  EXPECT_TRUE(Enabled("ToolsTemplateEditor"));
}

TEST_F(DeviceMenu, ATagHasItsOwnMenuWhoseTextStyleNeedsANumber) {
  auto& tag = Add<TTagDevice>({100, 100});
  QMenu* menu = MenuFor(tag);
  // The list is compared whole, so it also proves that a tag offers no cut, copy or paste.
  EXPECT_EQ(Shown(*menu), QStringList({"PopTemplateEditor", "PopTagTextStyle", "PopTagDelete"}));
  EXPECT_FALSE(Enabled("PopTagTextStyle"));
  tag.SetNumber(3);
  MenuFor(tag);
  EXPECT_TRUE(Enabled("PopTagTextStyle"));
  // Set before the submenu opens, because the ticks are compared with the position at that moment:
  // lsBottom ticks PopTagBottom and leaves PopTagLeft clear.
  tag.SetLabelPosition(TTextDevice::lsBottom);
  ShowSubmenu("PopTagTextStyle");
  EXPECT_TRUE(Checked("PopTagBottom"));
  EXPECT_FALSE(Checked("PopTagLeft"));
}

TEST_F(DeviceMenu, SubmenusTickTheStateOfTheSelection) {
  // Each part sets one property, opens the menu and then the submenu, and reads the tick: four
  // inputs tick Pop4Inputs, lsTop ticks PopTop, and a cleared CommonCathode ticks PopAnode.
  auto& gate = Add<T4NorGate>({100, 100});
  MenuFor(gate);
  ShowSubmenu("PopInputs");
  EXPECT_TRUE(Checked("Pop4Inputs"));
  EXPECT_FALSE(Checked("Pop2Inputs"));

  auto& generator = Add<TBitGenerator>({100, 250});
  generator.SetLabelSide(TTextDevice::lsTop);
  MenuFor(generator);
  ShowSubmenu("PopTextStyle");
  EXPECT_TRUE(Checked("PopTop"));

  auto& digit = Add<TLEDSegmentDevice>({300, 300});
  digit.CommonCathode = false;
  MenuFor(digit);
  ShowSubmenu("PopCommon");
  EXPECT_TRUE(Checked("PopAnode"));
  EXPECT_FALSE(Checked("PopCathode"));
}

TEST_F(DeviceMenu, ColoursTickTheDevicesColourAndOfferWhiteForNumericDisplaysOnly) {
  struct Case {
    const char* kind;
    std::unique_ptr<TOutputDevice> (*make)();
    // A colour without an item of its own counts as custom, as RGB(10, 20, 30) does. White depends
    // on the device: an LED has no white item and ticks PopCustom, while a numeric display ticks
    // PopWhite.
    TColor color;
    const char* checked;
    bool white;
  };
  const Case cases[] = {
      {"red LED", New<TLEDDevice>, RGB(255, 0, 0), "PopRed", false},
      {"custom LED", New<TLEDDevice>, RGB(10, 20, 30), "PopCustom", false},
      {"white LED", New<TLEDDevice>, RGB(255, 255, 255), "PopCustom", false},
      {"blue digit", New<TLEDSegmentDevice>, RGB(0, 0, 255), "PopBlue", false},
      {"white display", New<TNumericDevice>, RGB(255, 255, 255), "PopWhite", true},
  };
  for (const Case& c : cases) {
    // The cases share one circuit and one position, so the menu is asked for the device just
    // added.
    TOutputDevice& output = Add(c.make(), {100, 100});
    output.Color = c.color;
    MenuFor(output);
    ShowSubmenu("PopChangeColor");
    EXPECT_EQ(Item("PopWhite")->isVisible(), c.white) << c.kind;
    // The comparison is true for one name in each case, so this demands a tick there and none on
    // the other five, hidden PopWhite included.
    for (const char* item : {"PopRed", "PopGreen", "PopYellow", "PopBlue", "PopWhite", "PopCustom"})
      EXPECT_EQ(Checked(item), QString::fromLatin1(item) == c.checked) << c.kind << " " << item;
  }
}

TEST_F(DeviceMenu, OpeningTheMenuTicksTheFlagsAndFollowsTheClipboard) {
  auto& input = Add<TInteractiveInput>({100, 100});
  // An empty handler replaces the rebuilding of the history, so tracing the input needs no history
  // window in this test.
  form->ToolWindows.RebuildHistory = [](const std::vector<THistoryDevice*>&) {};
  input.PulseMode = true;
  MenuFor(input);
  EXPECT_TRUE(Checked("PopPulseInput"));
  EXPECT_FALSE(Checked("PopHistory"));
  EXPECT_TRUE(Enabled("PopCopy"));
  EXPECT_FALSE(Enabled("PopPaste"));
  // Both flags are reversed between the two openings, so each item is seen ticked and unticked.
  // PopCopy acts on the input still selected from the first opening, and that fills the clipboard
  // for PopPaste.
  input.Traced = true;
  input.PulseMode = false;
  Trigger("PopCopy");
  MenuFor(input);
  EXPECT_TRUE(Checked("PopHistory"));
  EXPECT_FALSE(Checked("PopPulseInput"));
  EXPECT_TRUE(Enabled("PopPaste"));
}

// A right-click opens the menu where the pointer is, whatever the zoom and the scroll: on a
// device, a tag, a wire, and on the canvas inside the box of a group.
TEST_F(DeviceMenu, TheMenuOpensAtThePointer) {
  struct Case {
    int Zoom;
    QPoint Base;  // where the objects lie, scrolled to the viewport's corner
  };
  // Covers enlarged without scrolling, enlarged with scrolling, and reduced with scrolling.
  // Objects are placed relative to Base, so they stay near the viewport's corner: with Base (2400,
  // 1600) the gate goes to (2500, 1660).
  for (const Case c : {Case{150, {0, 0}}, Case{200, {2400, 1600}}, Case{50, {3000, 2000}}}) {
    Surface().SetModified(false);
    Click("SpeedNew");
    ShowAt(View(), c.Zoom, c.Base);
    auto& gate = Add<TNotGate>(c.Base + QPoint(100, 60));
    auto& led = Add<TLEDDevice>(c.Base + QPoint(260, 60));
    auto& tag = Add<TTagDevice>(c.Base + QPoint(100, 160));
    // Clicks need view coordinates, while pins, HitTest and Add work in model coordinates. Points
    // are kept in the model and converted only when clicked.
    const auto pointer = [this](QPoint model) { return PointerAt(View(), model); };
    const QPoint output = Centre(*PinOfKind(gate, pkOutput));
    const QPoint input = Centre(*PinOfKind(led, pkInput));
    Click("SpeedWireTool");
    ClickCanvas(pointer(output));
    ClickCanvas(pointer(input));
    Click("SpeedSelect");
    ASSERT_EQ(Surface().CurrentMacro->Wires->Count(), 1);
    auto& wire = static_cast<TWire&>(*Surface().CurrentMacro->Wires->Item(0));
    // Halfway between the pins should lie on the wire. The hit test confirms it first, so a
    // different route stops the test here instead of failing later as a wrong menu.
    const QPoint onWire = (output + input) / 2;
    ASSERT_TRUE(wire.HitTest(onWire.x(), onWire.y()));

    // A failed ASSERT leaves only this lambda, so the remaining objects are still tried. The menu
    // is hidden at the end so that the next click reaches the canvas and not an open popup.
    const auto rightClickAt = [&](QPoint model, const char* what) {
      const QPoint at = pointer(model);
      ClickCanvas(at, Qt::RightButton);
      QMenu* menu = form->HandlesMenu();
      ASSERT_TRUE(menu != nullptr && menu->isVisible()) << what << " at " << c.Zoom << "%";
      EXPECT_EQ(menu->pos(), View().mapToGlobal(at)) << what << " at " << c.Zoom << "%";
      menu->hide();
    };
    for (auto [model, what] :
         {std::pair{Centre(gate), "device"}, {Centre(tag), "tag"}, {onWire, "wire"}}) {
      ClickCanvas(pointer(model));  // selects it
      rightClickAt(model, what);
    }
    Key(Qt::Key_A, Qt::ControlModifier);
    // This point lies between the three devices, which sit at offsets (100, 60), (260, 60) and
    // (100, 160), so it is inside the group's box but on none of them.
    rightClickAt(c.Base + QPoint(180, 120), "canvas inside a group");
  }
}

}  // namespace
}  // namespace velmora::test
