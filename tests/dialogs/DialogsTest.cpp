// The device dialogs by themselves: what their controls accept and what they give back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "devices/ui/ChangeMemoryDlg.h"
#include "devices/ui/EditSeqDlg.h"
#include "devices/ui/EditSwitchDlg.h"
#include "devices/ui/EditTextDlg.h"
#include "devices/ui/NumberOutDlg.h"
#include "devices/ui/cDevicePicture.h"
#include "devices/ui/cDialogParts.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace velmora {
namespace {

// Runs show (which opens the dialog modally), doing act while the dialog is open, then closes
// it with OK or Cancel; returns what show returned.
template <class TShow, class TAct>
bool WhileOpen(QDialog& dialog, bool ok, TAct act, TShow show) {
  // The timer fires only once an event loop runs, which is the one show starts by opening the
  // dialog modally, so act finds the dialog open. Capturing by reference works because show does
  // not return before the dialog is closed.
  QTimer::singleShot(0, &dialog, [&] {
    act();
    // Ends the modal loop. Without it show would never return and the test would hang.
    ok ? dialog.accept() : dialog.reject();
  });
  return show();
}

// Double-clicks the field of an up-down, which selects its digits, and types over them.
void TypeOver(QSpinBox& upDown, const QString& typed) {
  // The digits live in a line edit inside the spin box, so the clicks have to go to that child.
  // The keys go to the spin box, which hands them on to its field after its own handling.
  auto* field = upDown.findChild<QLineEdit*>();
  const QPoint digits = field->rect().center();
  QTest::mouseClick(field, Qt::LeftButton, {}, digits);
  QTest::mouseDClick(field, Qt::LeftButton, {}, digits);
  QTest::mouseRelease(field, Qt::LeftButton, {}, digits);
  QTest::keyClicks(&upDown, typed);
}

// Keys are separated by spaces and named as on the keypad: "1 Back" clicks the buttons Key1 and
// KeyBack. Empty parts are skipped, so a trailing space from a repeated text does no harm.
void Press(TEditSequenceDialog& dialog, const QString& keys) {
  for (const QString& key : keys.split(' ', Qt::SkipEmptyParts))
    dialog.findChild<QPushButton*>("Key" + key)->click();
}

// What the field showed and the pattern OK gave, after act on the dialog opened on no pattern.
struct TEntered {
  // Read after act and before OK closes the dialog.
  QString Shown;
  // Starts empty, which is what opens the dialog on no pattern, and receives the result on OK.
  std::string Sequence;
};
// Closes with OK in every case, so it does not suit a test of Cancel.
TEntered Enter(TEditSequenceDialog& dialog, const std::function<void()>& act) {
  TEntered entered;
  WhileOpen(
      dialog, true,
      [&] {
        act();
        entered.Shown = dialog.Field()->text();
      },
      [&] { return dialog.EditSequence(entered.Sequence); });
  return entered;
}

// Both modes stop at 32 bits, that is 32 binary or 8 hex digits. In the last case 1 2 Back leaves
// 1, Clear empties the field, 3 Back empties it again and 4 remains; as a hex digit it gives four
// bits, 0100, leading zero included.
TEST(EditSequence, TheKeypadKeepsToTheModesDigitsAndLimits) {
  struct Case {
    const char* name;
    bool hex;
    QString keys;
    QString shown;
    std::string result;
  } cases[] = {
      {"hex letter", true, "A", "A", "1010"},
      {"letters do nothing in binary", false, "A 1 F 0", "10", "10"},
      {"a 33rd binary digit", false, QString("1 ").repeated(33), QString(32, '1'),
       std::string(32, '1')},
      {"a ninth hex digit", true, QString("F ").repeated(9), QString(8, 'F'), std::string(32, '1')},
      {"back and clear", true, "1 2 Back Clear 3 Back 4", "4", "0100"},
  };
  // One dialog serves all cases, so each case has to set the mode it needs.
  TEditSequenceDialog dialog;
  for (const Case& c : cases) {
    const TEntered entered = Enter(dialog, [&] {
      (c.hex ? dialog.HexButton() : dialog.BinButton())->setChecked(true);
      // Cleared after the mode is chosen, because changing the mode converts what the field shows.
      dialog.Field()->clear();
      Press(dialog, c.keys);
    });
    EXPECT_EQ(entered.Shown, c.shown) << c.name;
    EXPECT_EQ(entered.Sequence, c.result) << c.name;
  }
}

// Follows one pattern through both modes. 11111 shows as 1F; Delete empties the field, a, 9 and c
// give A9C, and Backspace leaves A9. In binary that reads 10101001, and of the keys 1, 2 and a
// only the 1 is taken.
TEST(EditSequence, TheChosenModeTakesTheKeyboard) {
  TEditSequenceDialog dialog;
  std::string sequence = "11111";
  QString shown;
  QString converted;
  WhileOpen(
      dialog, true,
      [&] {
        shown = dialog.Field()->text();
        // The keys are sent to the focused mode button, not to the field, since it is the button
        // that takes them.
        QWidget* keys = dialog.focusWidget();
        EXPECT_EQ(keys, dialog.HexButton());
        QTest::keyClick(keys, Qt::Key_Delete);
        QTest::keyClicks(keys, "a");
        QTest::keyClicks(keys, "g");  // no hex digit
        QTest::keyClicks(keys, "9c");
        QTest::keyClick(keys, Qt::Key_Backspace);
        dialog.BinButton()->setChecked(true);
        // Read between the two rounds of typing, so it holds the converted digits alone.
        converted = dialog.Field()->text();
        QTest::keyClicks(dialog.BinButton(), "12a");
      },
      [&] { return dialog.EditSequence(sequence); });
  EXPECT_EQ(shown, "1F");
  EXPECT_EQ(converted, "10101001");
  EXPECT_EQ(sequence, "101010011");
}

// The keypad's letters read A to F; the keyboard gives them in either case.
TEST(EditSequence, HexDigitsAreTypedInEitherCase) {
  struct Case {
    const char* typed;
    QString shown;
    std::string result;
  } cases[] = {
      {"A5C3", "A5C3", "1010010111000011"},
      {"a5c3", "A5C3", "1010010111000011"},
      {"dEaD", "DEAD", "1101111010101101"},
  };
  // No case clears the field or chooses a mode: each relies on the dialog opening in hex and on
  // the empty pattern replacing what the case before had typed.
  TEditSequenceDialog dialog;
  for (const Case& c : cases) {
    // Four bits come from each digit: A5C3 gives 1010 0101 1100 0011.
    const TEntered entered = Enter(
        dialog, [&] { QTest::keyClicks(dialog.focusWidget(), QString::fromLatin1(c.typed)); });
    EXPECT_EQ(entered.Shown, c.shown) << c.typed;
    EXPECT_EQ(entered.Sequence, c.result) << c.typed;
  }
}

TEST(EditSequence, CancelGivesNothingBack) {
  TEditSequenceDialog dialog;
  std::string sequence = "10";
  // The F does change the field, but with Cancel EditSequence returns false and leaves the
  // caller's pattern untouched.
  EXPECT_FALSE(WhileOpen(
      dialog, false, [&] { Press(dialog, "F"); }, [&] { return dialog.EditSequence(sequence); }));
  EXPECT_EQ(sequence, "10");
}

// The sample switch in the picture takes on the chosen type at once and answers the mouse like a
// real one, before OK is pressed.
TEST(EditSwitch, TheSampleTriesTheChosenType) {
  TEditSwitchDialog dialog;
  std::int32_t type = TInteractiveSwitch::stToggle;
  std::vector<bool> contact;
  WhileOpen(
      dialog, true,
      [&] {
        TDevicePicture& picture = *dialog.Picture();
        dialog.TypeButton(TInteractiveSwitch::stPushToMake)->setChecked(true);
        contact.push_back(dialog.Sample().ContactClosed);
        // Press and release are sent separately, because a push switch differs from its resting
        // state only while the button is held.
        QTest::mousePress(&picture, Qt::LeftButton);
        contact.push_back(dialog.Sample().ContactClosed);
        QTest::mouseRelease(&picture, Qt::LeftButton);
        contact.push_back(dialog.Sample().ContactClosed);
        dialog.TypeButton(TInteractiveSwitch::stPushToBreak)->setChecked(true);
        // Choosing push to break is enough to close the contact; no mouse is involved.
        contact.push_back(dialog.Sample().ContactClosed);
        dialog.TypeButton(TInteractiveSwitch::stToggle)->setChecked(true);
        // A whole click flips a toggle switch, and it stays flipped after the release.
        QTest::mouseClick(&picture, Qt::LeftButton);
        contact.push_back(dialog.Sample().ContactClosed);
      },
      [&] { return dialog.EditSwitchType(type); });
  // In order: push to make at rest, held and released, push to break at rest, toggle after one
  // click.
  EXPECT_EQ(contact, std::vector<bool>({false, true, false, true, true}));
  EXPECT_EQ(type, TInteractiveSwitch::stToggle);

  type = 7;  // unknown, from a file: stays unless a type is chosen
  WhileOpen(
      dialog, true,
      [&] { EXPECT_FALSE(dialog.TypeButton(TInteractiveSwitch::stToggle)->isChecked()); },
      [&] { return dialog.EditSwitchType(type); });
  EXPECT_EQ(type, 7);
}

// Two's complement counts only for decimal. For the other formats its box is disabled and its bit
// is left out even when the box is checked, whereas zero suppression applies to each format.
TEST(NumberOut, TheFormatBitsComeFromTheControls) {
  TNumberOutDialog dialog;
  struct Case {
    std::int32_t format;
    bool twos;
    bool suppress;
    std::int32_t expected;
  } cases[] = {
      {dfBinary, true, true, dfBinary | dfSuppressZeros},
      {dfHexadecimal, true, false, dfHexadecimal},
      {dfDecimal, true, true, dfDecimal | dfTwosComplement | dfSuppressZeros},
      {dfDecimal, false, false, dfDecimal},
  };
  for (const Case& c : cases) {
    // Fresh for each case, while the dialog and its controls carry over, which is why all three
    // controls are set each time.
    TNumericSettings settings;
    bool twosEnabled = false;
    WhileOpen(
        dialog, true,
        [&] {
          dialog.FormatButton(c.format)->setChecked(true);
          // setChecked also works on a disabled box, so the binary and hex cases can have it
          // checked and still expect no dfTwosComplement.
          dialog.TwosComplementBox()->setChecked(c.twos);
          dialog.SuppressBox()->setChecked(c.suppress);
          // Noted while the dialog is open, after the format has been chosen.
          twosEnabled = dialog.TwosComplementBox()->isEnabled();
        },
        [&] { return dialog.ChooseNew(settings); });
    EXPECT_EQ(settings.DisplayFormat, c.expected) << c.format;
    EXPECT_EQ(twosEnabled, c.format == dfDecimal) << c.format;
  }
}

// The preview follows the controls without the dialog being opened.
TEST(NumberOut, ThePreviewShowsEveryLineHigh) {
  TNumberOutDialog dialog;
  dialog.FormatButton(dfDecimal)->setChecked(true);
  dialog.TwosComplementBox()->setChecked(true);
  dialog.LinesUpDown()->SetNumber(8);
  EXPECT_EQ(dialog.LinesUpDown()->text(), "8");
  EXPECT_EQ(dialog.Preview().LineCount, 8);
  // Eight high lines are 255, which is -1 in two's complement. The text is filled up with zeros to
  // eight characters, in front of the minus sign as well.
  EXPECT_EQ(dialog.Preview().Text(), "000000-1");
  dialog.FormatButton(dfHexadecimal)->setChecked(true);
  dialog.PinsBottomBox()->setChecked(true);
  // The same eight lines read as FF in hex; the two's complement box is still checked but has no
  // effect here.
  EXPECT_EQ(dialog.Preview().Text(), "000000FF");
  EXPECT_TRUE(dialog.Preview().PinsBottom);
}

// Editing an existing display may change its format but not its number of lines: the size group is
// hidden, and even a number set behind it is not given back.
TEST(NumberOut, PropertiesShowTheDisplaysFormatAndKeepItsLines) {
  TNumberOutDialog dialog;
  // No format bit at all shows as binary, as the display does.
  TNumericSettings settings{dfSuppressZeros, 16, true};
  QString lines;
  WhileOpen(
      dialog, true,
      [&] {
        EXPECT_TRUE(dialog.FormatButton(dfBinary)->isChecked());
        EXPECT_TRUE(dialog.PinsBottomBox()->isChecked());
        EXPECT_FALSE(dialog.SizeGroup()->isVisible());
        lines = dialog.LinesUpDown()->text();
        // Set on purpose although the user cannot see the control; LineCount must still be 16
        // after OK.
        dialog.LinesUpDown()->SetNumber(2);
      },
      [&] { return dialog.EditProperties(settings); });
  EXPECT_EQ(lines, "16");
  // OK writes the binary bit out, although the settings came in without any format bit.
  EXPECT_EQ(settings.DisplayFormat, dfBinary | dfSuppressZeros);
  EXPECT_EQ(settings.LineCount, 16);
}

TEST(ChangeMemory, TheSampleFollowsTheControls) {
  TChangeMemoryDialog dialog;
  EXPECT_TRUE(dialog.Sample().IsRAM());
  EXPECT_EQ(dialog.Sample().AddressLines(), 8);
  EXPECT_EQ(dialog.DataUpDown()->text(), "8");
  dialog.RomButton()->setChecked(true);
  dialog.AddressUpDown()->setValue(14);
  // One step doubles the number of data lines, from 8 to 16, rather than adding one.
  dialog.DataUpDown()->stepUp();
  EXPECT_EQ(dialog.DataUpDown()->text(), "16");
  EXPECT_FALSE(dialog.Sample().IsRAM());
  // 14 address lines select 2 to the power of 14, or 16384, words.
  EXPECT_EQ(dialog.Sample().WordCount(), 16384);
  EXPECT_EQ(dialog.Sample().DataLines(), 16);
  dialog.DataUpDown()->stepUp();  // 16 is the most
  EXPECT_EQ(dialog.Sample().DataLines(), 16);
  // SetNumber reports a number it does not take: 3 is no power of two.
  EXPECT_FALSE(dialog.DataUpDown()->SetNumber(3));
}

// Typing over the number an up-down shows takes what its range holds, and refuses the rest.
TEST(UpDowns, TypingReplacesTheSelectedNumber) {
  // The cases share these dialogs and build on each other: 3 is refused while the data lines still
  // show their initial 8, and only the next case turns them into 16.
  TChangeMemoryDialog memory;
  TNumberOutDialog numeric;
  TEditTextDialog text;
  struct Case {
    const char* name;
    QDialog& dialog;
    QSpinBox& upDown;
    const char* typed;
    QString shown;
    // Reads the number from the sample, preview or font instead of the up-down, so it shows that
    // the typed value reached what the control drives.
    std::function<int()> taken;
    int expected;
  } cases[] = {
      {"address lines", memory, *memory.AddressUpDown(), "12", "12",
       [&] { return memory.Sample().AddressLines(); }, 12},
      {"address lines beyond the range", memory, *memory.AddressUpDown(), "99", "9",
       [&] { return memory.Sample().AddressLines(); }, 9},
      {"data lines that are no power of two", memory, *memory.DataUpDown(), "3", "8",
       [&] { return memory.Sample().DataLines(); }, 8},
      {"data lines", memory, *memory.DataUpDown(), "16", "16",
       [&] { return memory.Sample().DataLines(); }, 16},
      {"input lines", numeric, *numeric.LinesUpDown(), "16", "16",
       [&] { return numeric.Preview().LineCount; }, 16},
      {"text size", text, *text.SizeUpDown(), "20", "20",
       [&] { return text.Field()->font().pointSize(); }, 20},
  };
  for (const Case& c : cases) {
    // Shown without a modal loop, because TypeOver sends its events directly and the checks can
    // follow in line.
    c.dialog.show();
    TypeOver(c.upDown, QString::fromLatin1(c.typed));
    // For the typed 99 the first 9 replaces the old number and the second is refused, as 99 lies
    // beyond the range, so 9 stays.
    EXPECT_EQ(c.upDown.text(), c.shown) << c.name;
    EXPECT_EQ(c.taken(), c.expected) << c.name;
    c.dialog.hide();
  }
}

// The dialog remembers italic and size from one annotation to the next, but the text starts again
// as "Annotation".
TEST(EditText, TheFieldShowsTheStyleAndANewAnnotationStartsFromTheLastOne) {
  TEditTextDialog dialog;
  TAnnotationStyle style;
  WhileOpen(
      dialog, true,
      [&] {
        EXPECT_EQ(dialog.TextGroup()->title(), "Text - 7 points");
        dialog.ItalicBox()->setChecked(true);
        // One step is one point, from the initial 7 to 8; field and title follow at once.
        dialog.SizeUpDown()->stepUp();
        EXPECT_TRUE(dialog.Field()->font().italic());
        EXPECT_EQ(dialog.Field()->font().pointSize(), 8);
        EXPECT_EQ(dialog.TextGroup()->title(), "Text - 8 points");
        dialog.Field()->setText("Q");
      },
      [&] { return dialog.ChooseNew(style); });
  EXPECT_EQ(style.Text, "Q");
  EXPECT_TRUE(style.Italic);
  EXPECT_EQ(style.Size, 8);

  TAnnotationStyle next;
  // Nothing is touched before OK, so what comes back is purely what the dialog started from.
  WhileOpen(
      dialog, true, [] {}, [&] { return dialog.ChooseNew(next); });
  EXPECT_EQ(next.Text, "Annotation");
  EXPECT_TRUE(next.Italic);
  EXPECT_EQ(next.Size, 8);
  EXPECT_EQ(dialog.SizeUpDown()->maximum(), 26);
  EXPECT_EQ(dialog.SizeUpDown()->minimum(), 6);
}

TEST(EditText, ApplyingAStyleKeepsTheCentre) {
  TGraphicText text;
  text.SetText("A");
  text.Move(100, 50);
  text.UpdateVertices();
  // Taken before the style changes, since a longer text in a larger size takes up a different
  // area.
  const TPointF centre = text.GetCentre();
  ApplyStyle({"Longer text", true, true, true, 20, RGB(0, 0, 255)}, text);
  // One unit of play is allowed, because text is laid out in whole units and the centre may shift
  // by a fraction.
  EXPECT_NEAR(text.GetCentre().X, centre.X, 1);
  EXPECT_NEAR(text.GetCentre().Y, centre.Y, 1);
  // StyleOf is the way back from the drawing to a style, so it must return what ApplyStyle put in.
  const TAnnotationStyle style = StyleOf(text);
  EXPECT_EQ(style.Text, "Longer text");
  EXPECT_TRUE(style.Bold && style.Italic && style.Overbar);
  EXPECT_EQ(style.Size, 20);
  EXPECT_EQ(style.Color, RGB(0, 0, 255));
}

}  // namespace
}  // namespace velmora
