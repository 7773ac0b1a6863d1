// The editor: "--help" and "--version" answered on standard output without a window; else real
// fonts behind every text measurement before any object exists, then the main window with the
// command line.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainUnit.h"
#include "app/cCommandLine.h"
#include "app/cIcons.h"
#include "platform/cQtTextMetrics.h"

namespace {

QtMessageHandler standardHandler = nullptr;

// Qt says this at every start where the login session made no runtime folder, and then makes one
// of its own: nothing a user can act on, so it stays off the terminal.
void DropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (standardHandler != nullptr) {
    standardHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::string answer = velmora::EditorCommandLineAnswer(arguments); !answer.empty()) {
    std::fputs(answer.c_str(), stdout);
    return 0;
  }
  standardHandler = qInstallMessageHandler(DropRuntimeFolderNotice);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setOrganizationName(QStringLiteral("Brisko"));
  QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  // The launcher's file names the installed icon; the window has its own copy.
  QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
  QApplication::setWindowIcon(velmora::ApplicationIcon());
  velmora::InstallFontSubstitutions();
  velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());

  velmora::TMainForm form(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
