/*
 * Drives the in-place label field of the drawing view from the keyboard and the mouse, then checks
 * both the field and the device behind it. The fixture starts the main window and looks the field
 * up by its object name, so a test first opens the field with F2 or a double-click and only then
 * types into it. Return must store the text as one undoable edit, while Escape must leave the
 * device and the modified flag as they were.
 */
#include <QLineEdit>
#include <QTest>

#include "UiTestSupport.h"
#include "devices/cInteractive.h"
#include "devices/cOutput.h"

namespace velmora::test {
namespace {

class LabelInPlace : public MainWindow {
 protected:
  LabelInPlace() { Start(); }
  QLineEdit* Field() { return View().findChild<QLineEdit*>(QStringLiteral("LabelField")); }
  // Types the text into the field, which must be showing, and ends with the key.
  void Write(const QString& text, Qt::Key end) {
    // A failed check leaves only this helper, so the calling test still goes on to its own
    // expectations.
    QLineEdit* field = Field();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    // The old text is selected first, so the keys replace it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, end);
  }
};

TEST_F(LabelInPlace, F2RightAfterPlacingNamesTheDeviceAndUndoTakesTheNameBack) {
  auto& input = dynamic_cast<TInteractiveInput&>(*Place("SpeedPresetSwitch", {200, 200}));
  Key(Qt::Key_F2);
  ASSERT_TRUE(Field()->isVisible());
  EXPECT_TRUE(Field()->text().isEmpty());
  // The field sits beside the input, on its label's side (the left).
  EXPECT_LE(Field()->geometry().right(), PointerAt(View(), {200, 200}).x());
  QTest::keyClicks(Field(), QStringLiteral("x"));
  QTest::keyClick(Field(), Qt::Key_F2);  // again: the field keeps what is typed
  EXPECT_EQ(Field()->text(), QStringLiteral("x"));
  Write(QStringLiteral("A"), Qt::Key_Return);
  EXPECT_FALSE(Field()->isVisible());
  EXPECT_EQ(input.GetLabelText(), "A");
  EXPECT_TRUE(Item("EditUndo")->isEnabled());

  Trigger("EditUndo");
  // The device is looked up again after Undo and after Redo, so the checks do not rely on the
  // reference taken before them.
  auto& shown = dynamic_cast<TTextDevice&>(*Surface().CurrentMacro->Inputs->Item(0));
  EXPECT_EQ(shown.GetLabelText(), "");
  Trigger("EditRedo");
  EXPECT_EQ(dynamic_cast<TTextDevice&>(*Surface().CurrentMacro->Inputs->Item(0)).GetLabelText(),
            "A");
}

TEST_F(LabelInPlace, ADoubleClickOnTheLabelOpensItAndEscapeDropsTheChange) {
  auto& led = Add<TLEDDevice>({300, 200});
  led.SetLabelText("carry");
  // Adding and labelling the LED may count as edits; the flag is cleared so that the last check
  // speaks for Escape alone.
  Surface().SetModified(false);
  const TRect bounds = led.Label->GetBounds();
  const QPoint label =
      PointerAt(View(), {(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
  // The first click is sent by itself, then the double-click at the same point.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, label);
  QTest::mouseDClick(&View(), Qt::LeftButton, {}, label);
  ASSERT_TRUE(Field()->isVisible());
  EXPECT_EQ(Field()->text(), QStringLiteral("carry"));
  KeepScreenshot(form->grab(QRect(form->mapFromGlobal(View().mapToGlobal(label)) - QPoint(200, 120),
                                  QSize(400, 240)))
                     .toImage(),
                 QStringLiteral("label-in-place.png"));
  Write(QStringLiteral("sum"), Qt::Key_Escape);
  EXPECT_FALSE(Field()->isVisible());
  EXPECT_EQ(led.GetLabelText(), "carry");
  EXPECT_FALSE(Surface().Modified);
}

TEST_F(LabelInPlace, F2OnAFixedLabelOrAGroupOpensNothing) {
  Add<TSupply>({100, 100});
  Add<TLEDDevice>({300, 100});
  ClickCanvas(PointerAt(View(), {100, 100}));
  Key(Qt::Key_F2);
  EXPECT_FALSE(Field()->isVisible());
  // The LED on its own has an editable label, so with both devices selected it is the group that
  // keeps the field shut.
  Trigger("EditSelectAll");
  Key(Qt::Key_F2);
  EXPECT_FALSE(Field()->isVisible());
}

}  // namespace
}  // namespace velmora::test
