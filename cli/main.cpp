// velmora-cli: the command line. Where the build has Qt, it draws pictures with the Qt canvas,
// started only for the export command and on the offscreen platform: no display is needed.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cCli.h"

#ifdef VELMORA_CLI_PICTURES
#include <QGuiApplication>
#include <memory>

#include "platform/cPictureExport.h"
#include "platform/cQtTextMetrics.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  velmora::TPictureExporter exportPicture;
#ifdef VELMORA_CLI_PICTURES
  std::unique_ptr<QGuiApplication> qt;
  exportPicture = [&](const velmora::TMacro& level, const std::filesystem::path& path,
                      double scale) {
    if (!qt) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      qt = std::make_unique<QGuiApplication>(argc, argv);
      velmora::InstallFontSubstitutions();
      velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());
    }
    velmora::ExportPicture(level, path, scale);
  };
#endif
  return velmora::RunCli(args, std::cout, std::cerr, exportPicture);
}
