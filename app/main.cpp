// The editor: "--help" and "--version" answered on standard output without a window; else the
// translations of the language chosen, real fonts behind every text measurement before any
// object exists, then the main window with the command line.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainUnit.h"
#include "app/cCommandLine.h"
#include "app/cIcons.h"
#include "app/cSettings.h"
#include "platform/cFilePaths.h"
#include "platform/cQtNotices.h"
#include "platform/cQtTextMetrics.h"
#include "platform/cTranslations.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::string answer = velmora::EditorCommandLineAnswer(arguments); !answer.empty()) {
    std::fputs(answer.c_str(), stdout);
    return 0;
  }
  velmora::QuietRuntimeFolderNotice();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setOrganizationName(QStringLiteral("Brisko"));
  QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  // The launcher's file names the installed icon; the window has its own copy.
  QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
  QApplication::setWindowIcon(velmora::ApplicationIcon());
  const auto translators = velmora::InstallTranslations(
      velmora::LanguageCode(
          velmora::LanguageOfKey(velmora::ReadLanguageKey(velmora::TUserSettingsStore())),
          QLocale::system()),
      velmora::RunningProgramFolder());
  velmora::InstallFontSubstitutions();
  velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());

  velmora::TMainForm form(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
