// The device dialogs as the main window uses them: before placing a device, and from the device
// menu; OK takes the dialog's choice, Cancel changes nothing.

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "UiTestSupport.h"
#include "app/NameMacroDlg.h"
#include "devices/cGText.h"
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

namespace velmora::test {
namespace {

// Dialogs are reached in two ways: a tool button and a click on the canvas place a new device,
// while MenuFor and Run act on one that exists. Answers wait in a queue and are used in the order
// the windows appear. Fill runs its lambda on the open dialog, so checks inside it see the opening
// state, then accepts, or cancels when its last argument is false. Several menu tests give the
// same lambda first with Cancel and then with OK, so that the closing button alone makes the
// difference.
class DeviceDialogs : public MainWindow {
 protected:
  DeviceDialogs() { Start(); }
  // A placed object may land in any of these three lists, depending on its type, so the sum is
  // what grows by one. Tags are not counted.
  int ObjectCount() {
    TMacro& level = *Surface().CurrentMacro;
    return level.Devices->Count() + level.Inputs->Count() + level.Outputs->Count();
  }
  // Runs a command whose dialog gets the answers; false when an answer was left or a window came
  // unexpected.
  bool Run(const char* command, std::deque<TAnswer> answers) {
    // Set up before the trigger, because a modal dialog holds up Trigger until something closes
    // it.
    TModalAnswers modal(std::move(answers));
    Trigger(command);
    return modal.AllUsed() && !modal.Unexpected;
  }
};

// Finds the button by object name, such as KeyA or KeyBack. The name must exist: findChild returns
// null for an unknown one, and the result is used at once.
void PressKey(TEditSequenceDialog& dialog, const char* key) {
  dialog.findChild<QPushButton*>(QStringLiteral("Key") + QString::fromLatin1(key))->click();
}

TEST_F(DeviceDialogs, PlacingOpensTheDevicesDialogFirstAndCancelPlacesNothing) {
  struct Case {
    const char* button;
    TAnswer ok;
    std::function<void(TGraphicObject*)> check;
  };
  // Each row holds a tool button, the answer that accepts its dialog, and a check of the placed
  // object. An ASSERT inside a check leaves just that lambda, so the loop still goes on to its
  // clean-up.
  const Case cases[] = {
      {"SpeedMemoryDevice", Fill<TChangeMemoryDialog>([](TChangeMemoryDialog& d) {
         d.RomButton()->setChecked(true);
         d.AddressUpDown()->setValue(10);
         d.DataUpDown()->SetNumber(16);
       }),
       [](TGraphicObject* placed) {
         auto* memory = dynamic_cast<TMemoryDevice*>(placed);
         ASSERT_NE(memory, nullptr);
         EXPECT_FALSE(memory->IsRAM());
         EXPECT_EQ(memory->AddressLines(), 10);
         EXPECT_EQ(memory->DataLines(), 16);
         // Ten address lines give 2^10 = 1024 words.
         EXPECT_EQ(memory->WordCount(), 1024);
       }},
      {"SpeedNumericDevice", Fill<TNumberOutDialog>([](TNumberOutDialog& d) {
         // The size can be chosen while placing; from the menu of an existing display this group
         // is hidden.
         EXPECT_TRUE(d.SizeGroup()->isVisible());
         d.FormatButton(dfHexadecimal)->setChecked(true);
         d.LinesUpDown()->SetNumber(16);
         d.PinsBottomBox()->setChecked(true);
       }),
       [](TGraphicObject* placed) {
         auto* display = dynamic_cast<TNumericDevice*>(placed);
         ASSERT_NE(display, nullptr);
         // The answer never touches the suppress box, so this flag comes from the state in which
         // the dialog opens.
         EXPECT_EQ(display->DisplayFormat, dfHexadecimal | dfSuppressZeros);
         EXPECT_EQ(display->LineCount, 16);
         EXPECT_EQ(display->PinCount(), 16);
         EXPECT_TRUE(display->PinsBottom);
       }},
      {"SpeedAnnotation", Fill<TEditTextDialog>([](TEditTextDialog& d) {
         EXPECT_EQ(d.Field()->text(), "Annotation");
         d.Field()->setText("Carry");
         d.BoldBox()->setChecked(true);
         d.OverbarBox()->setChecked(true);
         d.SizeUpDown()->setValue(12);
       }),
       [](TGraphicObject* placed) {
         auto* text = dynamic_cast<TGraphicText*>(placed);
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->Text, "Carry");
         EXPECT_TRUE(text->IsBold());
         EXPECT_FALSE(text->Italic);
         EXPECT_TRUE(text->Overbar);
         EXPECT_EQ(text->Size, 12);
       }},
      {"SpeedBitGenerator",
       Fill<TEditSequenceDialog>([](TEditSequenceDialog& d) { PressKey(d, "A"); }),
       [](TGraphicObject* placed) {
         auto* generator = dynamic_cast<TBitGenerator*>(placed);
         ASSERT_NE(generator, nullptr);
         // The key is a hexadecimal digit: A is ten, which makes the four bits 1010.
         EXPECT_EQ(generator->Sequence, "1010");
       }},
      {"SpeedSwitch", Fill<TEditSwitchDialog>([](TEditSwitchDialog& d) {
         d.TypeButton(TInteractiveSwitch::stPushToBreak)->setChecked(true);
       }),
       [](TGraphicObject* placed) {
         auto* contact = dynamic_cast<TInteractiveSwitch*>(placed);
         ASSERT_NE(contact, nullptr);
         EXPECT_EQ(contact->SwitchType, TInteractiveSwitch::stPushToBreak);
         // A push-to-break contact conducts until pressed, so it starts closed.
         EXPECT_TRUE(contact->ContactClosed);
       }},
  };
  for (const Case& c : cases) {
    // Counted afresh in each round, as the base for both the cancelled and the accepted try.
    const int before = ObjectCount();
    {
      TModalAnswers answers({Cancel()});
      Click(c.button);
      ClickCanvas({300, 300});
      EXPECT_TRUE(answers.AllUsed()) << c.button;
    }
    EXPECT_EQ(ObjectCount(), before) << c.button;
    EXPECT_TRUE(Down(c.button)) << c.button << ": the tool stays for another try";
    {
      TModalAnswers answers({c.ok});
      // The button is not clicked again: the tool is still down after Cancel, so a click on the
      // canvas is enough to reopen the dialog.
      ClickCanvas({300, 300});
      EXPECT_TRUE(answers.AllUsed()) << c.button;
    }
    EXPECT_EQ(ObjectCount(), before + 1) << c.button;
    EXPECT_TRUE(Down("SpeedSelect")) << c.button;
    // Placing leaves the new object selected, and that is how the check gets hold of it.
    c.check(Surface().Handles.Selected());
    // Empties the canvas, so the next row's click at the same point does not hit this object.
    Key(Qt::Key_A, Qt::ControlModifier);
    TModalAnswers answers({Press(QMessageBox::Yes)});
    Key(Qt::Key_Delete);
  }
}

TEST_F(DeviceDialogs, AnAnnotationLeftWithoutTextIsNotPlaced) {
  // The dialog is accepted, not cancelled, so it is the empty text alone that prevents the
  // placing.
  TModalAnswers answers({Fill<TEditTextDialog>([](TEditTextDialog& d) { d.Field()->clear(); })});
  Click("SpeedAnnotation");
  ClickCanvas({300, 300});
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_EQ(Surface().CurrentMacro->Devices->Count(), 0);
}

TEST_F(DeviceDialogs, TheNumericDialogKeepsItsSettingsForTheNextDisplay) {
  const auto hexadecimal = [](TNumberOutDialog& d) {
    d.FormatButton(dfDecimal)->setChecked(true);
    d.TwosComplementBox()->setChecked(true);
    d.SuppressBox()->setChecked(false);
    d.LinesUpDown()->SetNumber(8);
  };
  {
    // The first dialog is set to signed decimal on eight lines with zeros shown; the second is
    // merely accepted. Whatever the second display has of these must have been carried over.
    TModalAnswers answers({Fill<TNumberOutDialog>(hexadecimal), Ok()});
    Click("SpeedNumericDevice");
    // Control keeps the tool down after placing, so the next click places another display without
    // a return to the button.
    ClickCanvas({100, 100}, Qt::LeftButton, Qt::ControlModifier);
    ClickCanvas({100, 200}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(answers.AllUsed());
  }
  ASSERT_EQ(Surface().CurrentMacro->Outputs->Count(), 2);
  const auto& second = dynamic_cast<TNumericDevice&>(*Surface().CurrentMacro->Outputs->Item(1));
  EXPECT_EQ(second.DisplayFormat, dfDecimal | dfTwosComplement);
  EXPECT_EQ(second.LineCount, 8);
}

TEST_F(DeviceDialogs, SwitchTypeFromTheMenu) {
  auto& contact = Add<TInteractiveSwitch>({200, 200});
  MenuFor(contact);
  Surface().SetModified(false);
  // Used twice. Its first check, on the second run, also shows that the cancelled choice did not
  // stick in the dialog.
  const auto pushToMake = [](TEditSwitchDialog& d) {
    EXPECT_TRUE(d.TypeButton(TInteractiveSwitch::stToggle)->isChecked());
    d.TypeButton(TInteractiveSwitch::stPushToMake)->setChecked(true);
  };
  EXPECT_TRUE(Run("SetSwitchType", {Fill<TEditSwitchDialog>(pushToMake, false)}));
  EXPECT_EQ(contact.SwitchType, TInteractiveSwitch::stToggle);
  EXPECT_FALSE(Surface().Modified);
  EXPECT_TRUE(Run("SetSwitchType", {Fill<TEditSwitchDialog>(pushToMake)}));
  EXPECT_EQ(contact.SwitchType, TInteractiveSwitch::stPushToMake);
  EXPECT_TRUE(Surface().Modified);
  EXPECT_EQ(Surface().Handles.Selected(), &contact);
}

TEST_F(DeviceDialogs, ANewSequenceFromTheMenuResetsTheCircuit) {
  auto& generator = Add<TBitGenerator>({200, 200});
  // As one hexadecimal digit this is C (8 + 4), which is what the dialog shows first.
  generator.SetSequence("1100");
  auto& clock = Add<TClockDevice>({200, 300});
  // Two steps give the clock two history entries, which later tell whether the circuit was reset.
  Click("SpeedStep");
  Click("SpeedStep");
  MenuFor(generator);
  Surface().SetModified(false);
  // Hexadecimal at first; the choice of binary persists to the next use.
  const auto toBinary = [](TEditSequenceDialog& d) {
    EXPECT_EQ(d.Field()->text(), "C");
    d.BinButton()->setChecked(true);
    EXPECT_EQ(d.Field()->text(), "1100");
  };
  EXPECT_TRUE(Run("EditSequence", {Fill<TEditSequenceDialog>(toBinary, false)}));
  EXPECT_EQ(generator.Sequence, "1100");
  // Cancel must not reset: both steps are still recorded.
  EXPECT_EQ(clock.History.size(), 2u);
  EXPECT_FALSE(Surface().Modified);
  const auto lastDigitOne = [](TEditSequenceDialog& d) {
    // Binary was chosen in a dialog that was then cancelled; the display mode outlives it, though
    // the sequence does not change.
    EXPECT_TRUE(d.BinButton()->isChecked());
    EXPECT_EQ(d.Field()->text(), "1100");
    // Back removes the last digit, 1100 to 110, and the key 1 then makes it 1101.
    PressKey(d, "Back");
    PressKey(d, "1");
  };
  EXPECT_TRUE(Run("EditSequence", {Fill<TEditSequenceDialog>(lastDigitOne)}));
  EXPECT_EQ(generator.Sequence, "1101");
  // An accepted sequence resets the circuit, which clears the clock's record too.
  EXPECT_TRUE(clock.History.empty());
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(DeviceDialogs, NumericPropertiesKeepTheLinesAndTheWiresFollowThePins) {
  auto& display = Add<TNumericDevice>({300, 300});
  auto& input = Add<TInteractiveInput>({100, 100});
  // The wire is there so that moving the pins to the bottom has something to drag along.
  Wire(*input.Pin(0), *display.Pin(0));
  Click("SpeedSelect");
  MenuFor(display);
  Surface().SetModified(false);
  const auto bottomHex = [](TNumberOutDialog& d) {
    EXPECT_FALSE(d.SizeGroup()->isVisible());
    EXPECT_TRUE(d.FormatButton(dfDecimal)->isChecked());
    EXPECT_TRUE(d.TwosComplementBox()->isChecked());
    d.FormatButton(dfHexadecimal)->setChecked(true);
    d.PinsBottomBox()->setChecked(true);
    d.LinesUpDown()->SetNumber(16);  // not offered here, so not taken
  };
  EXPECT_TRUE(Run("PopProperties", {Fill<TNumberOutDialog>(bottomHex, false)}));
  EXPECT_EQ(display.DisplayFormat, dfDecimal | dfTwosComplement | dfSuppressZeros);
  EXPECT_FALSE(Surface().Modified);
  EXPECT_TRUE(Run("PopProperties", {Fill<TNumberOutDialog>(bottomHex)}));
  // The two's complement flag has gone although the lambda never unticked it: it is not kept with
  // the hexadecimal format.
  EXPECT_EQ(display.DisplayFormat, dfHexadecimal | dfSuppressZeros);
  EXPECT_TRUE(display.PinsBottom);
  // The lambda asked for 16, but the display keeps its four lines.
  EXPECT_EQ(display.LineCount, 4);
  const TWire& wire = *display.Pin(0)->Wire;
  const QPoint pin = Centre(*display.Pin(0));
  // Either end of the wire may be the one at the display, so both are accepted. The pin's centre
  // is taken after the change, at its new place.
  EXPECT_TRUE(pin == QPoint(wire.FirstVertex().X, wire.FirstVertex().Y) ||
              pin == QPoint(wire.LastVertex().X, wire.LastVertex().Y));
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(DeviceDialogs, LabelTextAndOverbarFromTheMenu) {
  auto& input = Add<TInteractiveInput>({200, 200});
  MenuFor(input);
  Surface().SetModified(false);
  const auto reset = [](TRenameDialog& d) {
    EXPECT_TRUE(d.Field()->text().isEmpty());
    // The accented letter tests the way from the dialog's Unicode text to the device's byte
    // string.
    d.Field()->setText(QStringLiteral("Réset"));
    d.OverbarBox()->setChecked(true);
  };
  EXPECT_TRUE(Run("PopName", {Fill<TRenameDialog>(reset, false)}));
  EXPECT_TRUE(input.GetLabelText().empty());
  EXPECT_FALSE(Surface().Modified);
  EXPECT_TRUE(Run("PopName", {Fill<TRenameDialog>(reset)}));
  // The label holds one byte per character, with é as E9. The escape ends there because the s
  // after it is no hexadecimal digit.
  EXPECT_EQ(input.GetLabelText(), "R\xE9set");
  EXPECT_TRUE(input.Overbar());
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(DeviceDialogs, AnnotationFromTheMenuKeepsATextAndNamesTheMacro) {
  auto text = std::make_unique<TGraphicText>();
  // Set before the object is handed to Add, which takes over the pointer.
  text->SetText("Adder");
  TGraphicText& note = Add(std::move(text), {200, 200});
  MenuFor(note);
  Surface().SetModified(false);
  const auto italicRed = [](TEditTextDialog& d) {
    EXPECT_EQ(d.Field()->text(), "Adder");
    // The title follows the size field: 7 points at first, 20 as soon as the value changes.
    EXPECT_EQ(d.TextGroup()->title(), "Text - 7 points");
    d.ItalicBox()->setChecked(true);
    d.SizeUpDown()->setValue(20);
    EXPECT_EQ(d.TextGroup()->title(), "Text - 20 points");
  };
  EXPECT_TRUE(Run("EditAnnotation", {Fill<TEditTextDialog>(italicRed, false)}));
  EXPECT_FALSE(note.Italic);
  EXPECT_FALSE(Surface().Modified);

  // An emptied text is refused with a message, and the dialog stays until cancelled.
  EXPECT_TRUE(
      Run("EditAnnotation", {Fill<TEditTextDialog>([](TEditTextDialog& d) { d.Field()->clear(); }),
                             Press(QMessageBox::Ok), Cancel()}));
  // The queue held three answers for three windows: the dialog accepted with an empty field, the
  // message, and the same dialog again, now cancelled.
  EXPECT_EQ(note.Text, "Adder");

  // Noted before the change, because growing from 7 to 20 points must spread the text around its
  // centre; rounding may shift it by up to one unit.
  const TPointF centre = note.GetCentre();
  EXPECT_TRUE(Run("EditAnnotation",
                  {Fill<TEditTextDialog>([&](TEditTextDialog& d) {
                     italicRed(d);
                     // Opens the colour dialog on top of this one, while the lambda is still
                     // running. Its answer therefore comes second in the queue, though that window
                     // closes first.
                     d.ColorButton()->click();
                   }),
                   Fill<QColorDialog>([](QColorDialog& d) { d.setCurrentColor(Qt::red); })}));
  EXPECT_TRUE(note.Italic);
  EXPECT_EQ(note.Size, 20);
  EXPECT_EQ(note.TextColor, RGB(255, 0, 0));
  EXPECT_NEAR(note.GetCentre().X, centre.X, 1);
  EXPECT_TRUE(Surface().Modified);

  // Cleared again, as the accepted edit had set it and the next command must set it by itself.
  Surface().SetModified(false);
  MenuFor(note);
  // Takes the annotation's text as the description straight away, without a dialog, so no answers
  // are prepared.
  Trigger("PopNameMacro");
  EXPECT_EQ(Surface().Description, "Adder");
  EXPECT_TRUE(Surface().Modified);
}

TEST_F(DeviceDialogs, NameMacroFromTheToolsMenu) {
  // Writing the field directly does not mark the circuit as modified, so the check after Cancel
  // needs no reset first.
  Surface().Description = "old";
  // Expects the old name on both runs, which holds on the second because the first was cancelled.
  const auto rename = [](TNameMacroDialog& d) {
    EXPECT_EQ(d.Field()->toPlainText(), "old");
    d.Field()->setPlainText("Four-bit counter");
  };
  EXPECT_TRUE(Run("OptionsNameMacro", {Fill<TNameMacroDialog>(rename, false)}));
  EXPECT_EQ(Surface().Description, "old");
  EXPECT_FALSE(Surface().Modified);
  EXPECT_TRUE(Run("OptionsNameMacro", {Fill<TNameMacroDialog>(rename)}));
  EXPECT_EQ(Surface().Description, "Four-bit counter");
  EXPECT_TRUE(Surface().Modified);
}

}  // namespace
}  // namespace velmora::test
