/*
 * Drives the grid settings dialog while it is open and checks what it shows, what it writes back
 * to the grid and what its result says. The tests that open the dialog go through Edit, which
 * queues the user's actions and then blocks in EditGrid until they have closed the dialog. The
 * range test needs no open dialog and just reads the limits of the controls.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include "editor/ui/GridSetupDlg.h"

namespace velmora {
namespace {

// Runs the dialog on the grid, doing `act` while it is open, and closes it with OK or Cancel.
template <class F>
bool Edit(TGridSetupDialog& dialog, TGrid& grid, bool ok, F act) {
  // Queued before EditGrid blocks, so it fires from the dialog's own event loop. The captures by
  // reference hold because EditGrid returns only after the accept or reject below.
  QTimer::singleShot(0, &dialog, [&] {
    act();
    ok ? dialog.accept() : dialog.reject();
  });
  return dialog.EditGrid(grid);
}

TEST(GridSetup, TheDisplayEditShowsTheDotSpacing) {
  TGridSetupDialog dialog;
  TGrid grid;
  grid.GridSize = 10;
  grid.DisplayFrequency = 4;
  QString shown;
  QString raised;
  Edit(dialog, grid, false, [&] {
    shown = dialog.DisplayEdit()->text();
    // One step adds 5 to the size of 10, so the display becomes 15 * 4 = 60.
    dialog.GridUpDown()->stepUp();
    raised = dialog.DisplayEdit()->text();
  });
  EXPECT_EQ(shown, "40");
  EXPECT_EQ(raised, "60");
  EXPECT_EQ(grid.GridSize, 10);  // cancelled: nothing taken over
}

TEST(GridSetup, OkTakesEverythingOverAndSaysWhenToRepaint) {
  TGridSetupDialog dialog;
  struct Case {
    const char* change;
    void (*act)(TGridSetupDialog&);
    bool repaint;
  } cases[] = {
      {"snap flag", [](TGridSetupDialog& d) { d.SnapBox()->setChecked(false); }, false},
      {"rotation", [](TGridSetupDialog& d) { d.AngleUpDown()->setValue(45); }, false},
      {"show flag", [](TGridSetupDialog& d) { d.ShowBox()->setChecked(false); }, true},
      {"grid size", [](TGridSetupDialog& d) { d.GridUpDown()->setValue(20); }, true},
      {"display", [](TGridSetupDialog& d) { d.DisplayUpDown()->setValue(3); }, true},
  };
  // One dialog serves every case with a fresh grid, so the expectations hold only if EditGrid
  // loads the controls anew on each call.
  for (const Case& c : cases) {
    TGrid grid;
    grid.GridSize = 10;
    const bool repaint = Edit(dialog, grid, true, [&] { c.act(dialog); });
    EXPECT_EQ(repaint, c.repaint) << c.change;
  }
  TGrid grid;
  Edit(dialog, grid, true, [&] {
    dialog.GridUpDown()->setValue(25);
    dialog.AngleUpDown()->setValue(90);
    dialog.SnapBox()->setChecked(false);
  });
  EXPECT_EQ(grid.GridSize, 25);
  EXPECT_EQ(grid.RotationStep, 90);
  EXPECT_FALSE(grid.SnapToGrid);
}

TEST(GridSetup, UpDownsKeepToTheirRangesAndSteps) {
  TGridSetupDialog dialog;
  EXPECT_EQ(dialog.GridUpDown()->minimum(), 5);
  EXPECT_EQ(dialog.GridUpDown()->maximum(), 60);
  EXPECT_EQ(dialog.GridUpDown()->singleStep(), 5);
  EXPECT_EQ(dialog.DisplayUpDown()->maximum(), 5);
  EXPECT_EQ(dialog.AngleUpDown()->maximum(), 90);
  EXPECT_FALSE(dialog.GridUpDown()->wrapping());
}

}  // namespace
}  // namespace velmora
