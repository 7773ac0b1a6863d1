// The context menus of the selection handles: the device menu and the tag menu, prepared for
// every new selection and brought up to date as they and their submenus open.

#include <QActionGroup>
#include <QMenu>

#include "app/MainUnit.h"
#include "circuit/cTagDevice.h"
#include "devices/cGateDevice.h"
#include "devices/cInteractive.h"
#include "devices/cMemory.h"
#include "devices/cOutput.h"
#include "devices/cinput.h"
#include "editor/ui/DrawingView.h"
#include "tools/LogicAnalyserForm.h"

namespace velmora {

namespace {

// Builds the device menu and the tag menu once, with the items for all kinds of object, and then
// only shows, hides, enables and checks them. PrepareDeviceMenu runs for a new selection, picks
// the items by the object's class and leaves the menu to use in handlesMenu_. As the device menu
// or a submenu opens, its popup method reads the selected object and sets the marks. In the radio
// submenus each item's data holds the value it stands for, and CheckItemOf compares that with the
// object's.
struct TColorItem {
  const char* Name;
  const char* Caption;
  TColor Value;
};

// The names become object names; CreateDeviceMenu finds the white item again as "PopWhite", so the
// two have to agree.
constexpr TColorItem kColors[] = {
    {"PopRed", QT_TRANSLATE_NOOP("velmora::TMainForm", "&Red"), RGB(255, 0, 0)},
    {"PopGreen", QT_TRANSLATE_NOOP("velmora::TMainForm", "&Green"), RGB(0, 255, 0)},
    {"PopYellow", QT_TRANSLATE_NOOP("velmora::TMainForm", "&Yellow"), RGB(255, 255, 0)},
    {"PopBlue", QT_TRANSLATE_NOOP("velmora::TMainForm", "&Blue"), RGB(0, 0, 255)},
    {"PopWhite", QT_TRANSLATE_NOOP("velmora::TMainForm", "&White"), RGB(255, 255, 255)},
};

// The items of a radio submenu: each checkable, with its value as data.
void MakeRadio(QMenu& menu) {
  // Call it once the menu is filled, since it covers just the items present at that moment. The
  // group is a child of the menu and is deleted with it.
  auto* group = new QActionGroup(&menu);
  // Optional exclusivity allows a state with no item checked, which CheckItemOf needs when the
  // object's value is not on offer.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (QAction* item : menu.actions()) {
    if (item->isSeparator()) continue;
    item->setCheckable(true);
    group->addAction(item);
  }
}

// Checks the shown item of the menu whose value is the one given and unchecks the others; false
// when no shown item has that value.
bool CheckItemOf(QMenu& menu, qlonglong value) {
  bool found = false;
  for (QAction* item : menu.actions()) {
    // An item without data, such as Custom, has to be ruled out by isValid: its data would convert
    // to 0 and so match a colour of 0, which is black. Once one item has matched, the rest are
    // unchecked.
    const bool match =
        !found && item->isVisible() && item->data().isValid() && item->data().toLongLong() == value;
    item->setChecked(match);
    found = found || match;
  }
  return found;
}

bool IsSizableGate(const TGraphicObject* object) {
  const auto* gate = dynamic_cast<const TGateDevice*>(object);
  if (gate == nullptr) return false;
  // FamilyOf may return no family; an empty optional equals none of the four values, so such a
  // gate does not count as sizable.
  const std::optional<TGateFamily> family = FamilyOf(*gate);
  return family == TGateFamily::And || family == TGateFamily::Nand || family == TGateFamily::Or ||
         family == TGateFamily::Nor;
}

// Supplies and ground have no label to edit; outputs show none beside them.
bool HasFixedLabel(const TGraphicObject* object) {
  return dynamic_cast<const TSupply*>(object) != nullptr ||
         dynamic_cast<const TGround*>(object) != nullptr ||
         dynamic_cast<const TOutputDevice*>(object) != nullptr;
}

// Devices whose value is no single line to plot.
bool IsPlotted(const TGraphicObject* object) {
  // A null object passes this test, because each cast then yields null; PrepareDeviceMenu
  // therefore checks for a THistoryDevice first.
  return dynamic_cast<const TSupply*>(object) == nullptr &&
         dynamic_cast<const TGround*>(object) == nullptr &&
         dynamic_cast<const TLEDSegmentDevice*>(object) == nullptr &&
         dynamic_cast<const TNumericDevice*>(object) == nullptr;
}

}  // namespace

// The object name goes on the menu's action, the same one through which PrepareDeviceMenu shows,
// hides and enables the submenu. The popup method runs at each opening, before the items are seen.
QMenu* TMainForm::AddSubmenu(QMenu& menu, const char* name, const QString& caption,
                             void (TMainForm::*popup)()) {
  QMenu* submenu = menu.addMenu(caption);
  submenu->menuAction()->setObjectName(QString::fromLatin1(name));
  connect(submenu, &QMenu::aboutToShow, this,
          [this, popup] { Guarded([&] { (this->*popup)(); }); });
  return submenu;
}

// Fills a submenu with the four sides. The index from 0 to 3 is both the argument of setSide and
// the item's data, so the order of the two tables has to match the values of LabelSide and
// LabelPosition that the popups compare with it.
void TMainForm::AddSideItems(QMenu& menu, const char* prefix, void (TMainForm::*setSide)(int)) {
  static constexpr const char* kSides[] = {"Left", "Right", "Top", "Bottom"};
  static constexpr const char* kCaptions[] = {QT_TRANSLATE_NOOP("velmora::TMainForm", "&Left"),
                                              QT_TRANSLATE_NOOP("velmora::TMainForm", "&Right"),
                                              QT_TRANSLATE_NOOP("velmora::TMainForm", "&Top"),
                                              QT_TRANSLATE_NOOP("velmora::TMainForm", "&Bottom")};
  for (int side = 0; side < 4; ++side) {
    // The prefix keeps the names of the two menus apart: "Pop" gives PopLeft, "PopTag" gives
    // PopTagLeft.
    const QByteArray name = QByteArray(prefix) + kSides[side];
    QAction* item = AddCommand(&menu, name.constData(), tr(kCaptions[side]), {},
                               [this, setSide, side] { (this->*setSide)(side); });
    item->setData(side);
  }
  MakeRadio(menu);
}

void TMainForm::CreateDeviceMenu() {
  deviceMenu_ = new QMenu(this);
  QMenu& menu = *deviceMenu_;
  // These are separate actions from those of the Edit menu, though they call the same handlers.
  // They have no shortcut, because Qt treats a key shared by two active actions as ambiguous and
  // triggers neither.
  popCut_ = AddCommand(&menu, "PopCut", tr("&Cut"), {}, &TMainForm::MenuCutClick);
  popCopy_ = AddCommand(&menu, "PopCopy", tr("C&opy"), {}, &TMainForm::MenuCopyClick);
  popPaste_ = AddCommand(&menu, "PopPaste", tr("&Paste"), {}, &TMainForm::MenuPasteClick);
  separatorOne_ = menu.addSeparator();
  separatorOne_->setObjectName(QStringLiteral("SeparatorOne"));

  inputsMenu_ = AddSubmenu(menu, "PopInputs", tr("&Inputs"), &TMainForm::InputsPopup);
  for (auto [count, caption] : {std::pair{2, QT_TR_NOOP("&2 - Two")},
                                {3, QT_TR_NOOP("&3 - Three")},
                                {4, QT_TR_NOOP("&4 - Four")}}) {
    const QByteArray name = "Pop" + QByteArray::number(count) + "Inputs";
    // The count is copied into a capture of its own, since C++ before C++20 does not let a lambda
    // capture a structured binding by its plain name.
    AddCommand(inputsMenu_, name.constData(), tr(caption), {}, [this, count = count] {
      SetInputCount(count);
    })->setData(count);
  }
  MakeRadio(*inputsMenu_);

  editMemory_ = AddCommand(&menu, "PopEditMemory", tr("Edit &Memory Contents..."), {},
                           &TMainForm::PopEditMemoryClick);
  editAnnotation_ = AddCommand(&menu, "EditAnnotation", tr("&Edit Annotation..."), {},
                               &TMainForm::EditAnnotationClick);
  popNameMacro_ =
      AddCommand(&menu, "PopNameMacro", tr("&Name Macro"), {}, &TMainForm::PopNameMacroClick);
  editSequence_ =
      AddCommand(&menu, "EditSequence", tr("&Edit Sequence..."), {}, &TMainForm::EditSequence);
  editMacro_ = AddCommand(&menu, "EditMacro", tr("&Edit Macro..."), {}, &TMainForm::EditMacroClick);
  viewDatasheet_ = AddCommand(&menu, "PopViewDatasheet", tr("&View Datasheet..."), {},
                              &TMainForm::PopViewDatasheetClick);

  colorMenu_ =
      AddSubmenu(menu, "PopChangeColor", tr("C&hange Color"), &TMainForm::ChangeColorPopup);
  for (const TColorItem& color : kColors) {
    // The value is stored twice: in the handler, which applies it, and as data, by which
    // ChangeColorPopup finds the item to check.
    AddCommand(colorMenu_, color.Name, tr(color.Caption), {}, [this, value = color.Value] {
      SetColor(value);
    })->setData(color.Value);
  }
  white_ = Command("PopWhite");
  colorMenu_->addSeparator();
  // Custom gets no data, so CheckItemOf cannot match it, yet it joins the radio group and is
  // unchecked when another colour is checked.
  custom_ = AddCommand(colorMenu_, "PopCustom", tr("&Custom..."), {}, &TMainForm::PopCustomClick);
  MakeRadio(*colorMenu_);

  switchType_ = AddCommand(&menu, "SetSwitchType", tr("&Set Switch Type..."), {},
                           &TMainForm::SetSwitchTypeClick);
  popName_ = AddCommand(&menu, "PopName", tr("&Text..."), {}, &TMainForm::PopNameClick);
  textStyleMenu_ = AddSubmenu(menu, "PopTextStyle", tr("Text &Style"), &TMainForm::TextStylePopup);
  AddSideItems(*textStyleMenu_, "Pop", &TMainForm::SetLabelSide);
  commonMenu_ = AddSubmenu(menu, "PopCommon", tr("C&ommon"), &TMainForm::CommonPopup);
  // The data 1 for cathode and 0 for anode is what CommonPopup makes of the display's
  // CommonCathode flag.
  AddCommand(commonMenu_, "PopCathode", tr("&Cathode"), {}, [this] {
    SetCommonCathode(true);
  })->setData(1);
  AddCommand(commonMenu_, "PopAnode", tr("&Anode"), {}, [this] {
    SetCommonCathode(false);
  })->setData(0);
  MakeRadio(*commonMenu_);
  properties_ =
      AddCommand(&menu, "PopProperties", tr("Properties..."), {}, &TMainForm::PopPropertiesClick);

  separatorTwo_ = menu.addSeparator();
  separatorTwo_->setObjectName(QStringLiteral("SeparatorTwo"));
  logicHistory_ =
      AddCommand(&menu, "PopHistory", tr("Add to Logic &History"), {}, &TMainForm::PopHistoryClick);
  pulseInput_ =
      AddCommand(&menu, "PopPulseInput", tr("Pulse &Input"), {}, &TMainForm::PopPulseInputClick);
  logicHistory_->setCheckable(true);
  pulseInput_->setCheckable(true);
  separatorThree_ = menu.addSeparator();
  separatorThree_->setObjectName(QStringLiteral("SeparatorThree"));
  AddCommand(&menu, "PopDelete", tr("&Delete"), {}, &TMainForm::DeleteClick);
  connect(&menu, &QMenu::aboutToShow, this, [this] { Guarded([this] { DeviceMenuPopup(); }); });
}

// This menu has no handler for its own opening; the state of its items comes from
// PrepareDeviceMenu, and only the text style submenu refreshes itself.
void TMainForm::CreateTagMenu() {
  tagMenu_ = new QMenu(this);
  popTemplateEditor_ = AddCommand(tagMenu_, "PopTemplateEditor", tr("&Template Editor..."), {},
                                  &TMainForm::ToolsTemplateEditorClick);
  tagMenu_->addSeparator();
  tagTextStyleMenu_ = AddSubmenu(*tagMenu_, "PopTagTextStyle", tr("T&ag Text Style"),
                                 &TMainForm::TagTextStylePopup);
  AddSideItems(*tagTextStyleMenu_, "PopTag", &TMainForm::SetTagLabelSide);
  tagMenu_->addSeparator();
  AddCommand(tagMenu_, "PopTagDelete", tr("&Delete"), {}, &TMainForm::DeleteClick);
}

// Also called by CreateToolsMenu while the window is being built. Naming the macro, attaching a
// datasheet and editing templates are for the root level, and the template editor also needs
// ToolWindows.EditTemplate to be set.
void TMainForm::MenuToolsClick() {
  const bool root = !Surface().IsInsideMacro();
  probeWindow_->setChecked(analyser_->isVisible());
  templateEditor_->setEnabled(root && ToolWindows.EditTemplate);
  nameMacro_->setEnabled(root);
  attachDatasheet_->setEnabled(root);
}

// Every new selection: the items of its kind, in the menu of its kind.
void TMainForm::PrepareDeviceMenu() {
  const bool root = !Surface().IsInsideMacro();
  templateEditor_->setEnabled(root && ToolWindows.EditTemplate);
  // The tag menu has its own action for the template editor, so the state is copied to it.
  popTemplateEditor_->setEnabled(templateEditor_->isEnabled());
  // Everything that depends on the kind of object is hidden first, so that no item of the former
  // selection stays behind; the code below only has to show what applies.
  for (QAction* item : {commonMenu_->menuAction(), editMemory_, editAnnotation_, popNameMacro_,
                        editSequence_, popName_, textStyleMenu_->menuAction(), editMacro_,
                        viewDatasheet_, colorMenu_->menuAction(), switchType_, separatorTwo_,
                        logicHistory_, pulseInput_, inputsMenu_->menuAction(), properties_}) {
    item->setVisible(false);
  }
  for (QAction* item : {popCut_, popCopy_, popPaste_, separatorOne_, separatorThree_})
    item->setVisible(true);
  // The default; the branch for tags replaces it.
  handlesMenu_ = deviceMenu_;

  TGraphicObject* selected = SelectedObject();
  // An LED's label can move off the wire that comes in on its one side.
  if (auto* device = dynamic_cast<TTextDevice*>(selected);
      device && (!HasFixedLabel(device) || dynamic_cast<TLEDDevice*>(device) != nullptr)) {
    popName_->setVisible(true);
    textStyleMenu_->menuAction()->setVisible(true);
    // An empty label has no side to choose, so the submenu is shown but greyed.
    textStyleMenu_->menuAction()->setEnabled(!device->GetLabelText().empty());
  }
  // Stands apart from the chain below, so an object can get this item as well as those of its own
  // kind.
  if (dynamic_cast<THistoryDevice*>(selected) != nullptr && IsPlotted(selected)) {
    logicHistory_->setVisible(true);
    logicHistory_->setEnabled(bool(ToolWindows.RebuildHistory));
    separatorTwo_->setVisible(true);
  }

  // The chain below stops at the first class that fits, so an object that belongs to several of
  // them is treated by the earliest. With nothing selected each cast gives null and the last
  // branch is reached.
  const bool gate = dynamic_cast<TGateDevice*>(selected) != nullptr ||
                    dynamic_cast<TTriState*>(selected) != nullptr;
  if (gate && !IsSizableGate(selected)) {
    separatorOne_->setVisible(false);
  } else if (IsSizableGate(selected)) {
    inputsMenu_->menuAction()->setVisible(true);
    // The number of inputs can be changed only while the gate has no connections.
    inputsMenu_->menuAction()->setEnabled(!static_cast<TDevice*>(selected)->IsConnected());
  } else if (dynamic_cast<TMemoryDevice*>(selected) != nullptr) {
    editMemory_->setVisible(true);
  } else if (dynamic_cast<TGraphicText*>(selected) != nullptr) {
    editAnnotation_->setVisible(true);
    // Naming the macro from an annotation is offered at the root level, as it is in the Tools
    // menu.
    popNameMacro_->setVisible(root);
  } else if (dynamic_cast<TBitGenerator*>(selected) != nullptr) {
    editSequence_->setVisible(true);
  } else if (dynamic_cast<TClockDevice*>(selected) != nullptr) {
    separatorTwo_->setVisible(true);
  } else if (auto* macro = dynamic_cast<TMacro*>(selected)) {
    editMacro_->setVisible(true);
    // Hidden when the macro has no datasheet; greyed when it has one but ToolWindows.ViewDatasheet
    // is not set.
    viewDatasheet_->setVisible(!macro->Datasheet.empty());
    viewDatasheet_->setEnabled(bool(ToolWindows.ViewDatasheet));
  } else if (dynamic_cast<TOutputDevice*>(selected) != nullptr) {
    const bool numeric = dynamic_cast<TNumericDevice*>(selected) != nullptr;
    colorMenu_->menuAction()->setVisible(true);
    // Settles the text item anew for outputs: the label test above passes over those that are not
    // LEDs, and here it is shown for each output that is not numeric. Numeric ones get Properties
    // instead.
    popName_->setVisible(!numeric);
    properties_->setVisible(numeric);
    commonMenu_->menuAction()->setVisible(dynamic_cast<TLEDSegmentDevice*>(selected) != nullptr);
  } else if (dynamic_cast<TInteractiveSwitch*>(selected) != nullptr) {
    switchType_->setVisible(true);
  } else if (dynamic_cast<TWire*>(selected) != nullptr ||
             dynamic_cast<TSolder*>(selected) != nullptr) {
    // Takes back the items shown for all kinds above. Delete is in neither list and so remains.
    for (QAction* item : {popCut_, popCopy_, popPaste_, separatorOne_, separatorThree_})
      item->setVisible(false);
  } else if (auto* tag = dynamic_cast<TTagDevice*>(selected)) {
    handlesMenu_ = tagMenu_;
    // A negative number greys the text style; 0 and above enable it.
    tagTextStyleMenu_->menuAction()->setEnabled(tag->GetNumber() >= 0);
  } else if (dynamic_cast<TInteractiveInput*>(selected) != nullptr) {
    pulseInput_->setVisible(true);
  } else {
    separatorOne_->setVisible(false);
  }
}

// The clipboard can change while the selection stays the same, so Cut, Copy and Paste are judged
// here and not in PrepareDeviceMenu.
void TMainForm::DeviceMenuPopup() {
  const bool canCopy = Surface().Clipboard.CanCopy();
  popCut_->setEnabled(canCopy);
  popCopy_->setEnabled(canCopy);
  popPaste_->setEnabled(Surface().Clipboard.CanPaste());
  TGraphicObject* selected = SelectedObject();
  if (auto* device = dynamic_cast<THistoryDevice*>(selected))
    logicHistory_->setChecked(device->Traced);
  // Only the mark is set: setChecked emits no triggered, so PopPulseInputClick does not run and
  // the input keeps its mode.
  if (auto* input = dynamic_cast<TInteractiveInput*>(selected)) {
    pulseInput_->setChecked(input->PulseMode);
  }
}

void TMainForm::InputsPopup() {
  if (auto* gate = dynamic_cast<TGateDevice*>(SelectedObject())) {
    // A gate with 3 inputs checks Pop3Inputs; a count other than 2, 3 or 4 leaves all of them
    // unchecked.
    CheckItemOf(*inputsMenu_, gate->InputCount);
  }
}

// White is offered for the digits of numeric displays only.
void TMainForm::ChangeColorPopup() {
  auto* output = dynamic_cast<TOutputDevice*>(SelectedObject());
  if (output == nullptr) return;
  // Has to come before the check, because CheckItemOf passes over hidden items. A white output
  // that is not numeric therefore finds no match and is shown as Custom.
  white_->setVisible(dynamic_cast<TNumericDevice*>(output) != nullptr);
  // CheckItemOf has unchecked all items when it returns false, so Custom ends up as the only one
  // marked.
  if (!CheckItemOf(*colorMenu_, output->Color)) custom_->setChecked(true);
}

void TMainForm::TextStylePopup() {
  if (auto* device = dynamic_cast<TTextDevice*>(SelectedObject())) {
    // LabelSide is compared with the index stored by AddSideItems, so 2 checks PopTop.
    CheckItemOf(*textStyleMenu_, device->LabelSide);
  }
}

void TMainForm::TagTextStylePopup() {
  if (auto* tag = dynamic_cast<TTagDevice*>(SelectedObject())) {
    // The same comparison for a tag, whose side is held in LabelPosition; 0 checks PopTagLeft.
    CheckItemOf(*tagTextStyleMenu_, tag->LabelPosition);
  }
}

void TMainForm::CommonPopup() {
  if (auto* display = dynamic_cast<TLEDSegmentDevice*>(SelectedObject())) {
    // The flag is turned into the 1 or 0 stored with the two items, so exactly one of them is
    // checked.
    CheckItemOf(*commonMenu_, display->CommonCathode ? 1 : 0);
  }
}

}  // namespace velmora
