// The editor: real fonts behind every text measurement before any object exists, then the main
// window with the command line.

#include <QApplication>

#include "app/MainUnit.h"
#include "platform/cQtTextMetrics.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setOrganizationName(QStringLiteral("Brisko"));
  velmora::InstallFontSubstitutions();
  velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());

  velmora::TMainForm form(QApplication::arguments().mid(1));
  form.show();
  return QApplication::exec();
}
