// Every dialog is wide enough for its title bar to show the title whole: the title in the title
// bar's font or the dialog's, with room for the title bar's buttons. Run at the normal scale and
// again at twice that.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QStyle>
#include <functional>
#include <memory>

#include "app/AssociateHelpDlg.h"
#include "app/DatasheetPathDlg.h"
#include "app/FileStatusDlg.h"
#include "app/NameMacroDlg.h"
#include "devices/ui/ChangeMemoryDlg.h"
#include "devices/ui/EditMemoryDlg.h"
#include "devices/ui/EditSeqDlg.h"
#include "devices/ui/EditSwitchDlg.h"
#include "devices/ui/EditTextDlg.h"
#include "devices/ui/NumberOutDlg.h"
#include "devices/ui/RenameDlg.h"
#include "editor/ui/GridSetupDlg.h"

namespace velmora::test {
namespace {

template <class TDialog>
std::function<std::unique_ptr<QDialog>()> Make() {
  return [] { return std::make_unique<TDialog>(); };
}

TEST(DialogTitles, EveryDialogIsAsWideAsItsTitleNeeds) {
  const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
      Make<TEditSequenceDialog>(),  Make<TEditSwitchDialog>(),    Make<TNumberOutDialog>(),
      Make<TChangeMemoryDialog>(),  Make<TEditContentsDialog>(),  Make<TEditTextDialog>(),
      Make<TRenameDialog>(),        Make<TGridSetupDialog>(),     Make<TNameMacroDialog>(),
      Make<TAssociateHelpDialog>(), Make<TDatasheetPathDialog>(), Make<TFileStatusDialog>(),
  };
  const QFontMetrics titleBarFont(QApplication::font("QMdiSubWindowTitleBar"));
  for (const auto& make : dialogs) {
    const std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    const QString title = dialog->windowTitle();
    // Centred, with minimize, maximize and close on one side and as much room on the other.
    const int buttons =
        6 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog.get());
    for (const QFontMetrics& font : {titleBarFont, dialog->fontMetrics()}) {
      EXPECT_GE(dialog->width(), font.horizontalAdvance(title) + buttons) << title.toStdString();
    }
    dialog->hide();
  }
}

}  // namespace
}  // namespace velmora::test
