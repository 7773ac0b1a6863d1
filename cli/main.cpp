// velmora-cli: the command line, and velmora-cli-pictures, the same with Qt, which velmora-cli
// hands the export command: loading Qt's libraries would take most of the time of a test. The
// pictures are drawn with the Qt canvas, started only for the export command and on the
// offscreen platform: no display is needed.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "circuit/cMacro.h"
#include "cli/cCli.h"
#include "cli/cCliOptions.h"

#ifdef VELMORA_CLI_PICTURES
#include <QGuiApplication>

#include "platform/cPictureExport.h"
#include "platform/cQtNotices.h"
#include "platform/cQtTextMetrics.h"
#else
#include <unistd.h>

#include <filesystem>
#endif

namespace {

// The circuits of the finished command, reachable to the end and never freed: the process is
// about to leave them, and freeing a large one would take a fifth of the command's time.
void KeepToExit(std::unique_ptr<velmora::TMacro> circuit) {
  static auto* kept = new std::vector<std::unique_ptr<velmora::TMacro>>;
  kept->push_back(std::move(circuit));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  velmora::TPictureExporter exportPicture;
#ifdef VELMORA_CLI_PICTURES
  std::unique_ptr<QGuiApplication> qt;
  exportPicture = [&](const velmora::TMacro& level, const std::filesystem::path& path, double scale,
                      const std::string& title) {
    if (!qt) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      velmora::QuietRuntimeFolderNotice();
      qt = std::make_unique<QGuiApplication>(argc, argv);
      velmora::InstallFontSubstitutions();
      velmora::SetTextMetrics(std::make_unique<velmora::TQtTextMetrics>());
    }
    velmora::ExportPicture(level, path, scale, title);
  };
#else
  // A Verilog export draws nothing: it stays here.
  bool verilog = false;
  try {
    verilog = velmora::ParseCliOptions(args).Verilog;
  } catch (const velmora::EUsage&) {
  }
  if (!args.empty() && args[0] == "export" && !verilog) {
    std::error_code error;
    const std::filesystem::path pictures =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() /
        "velmora-cli-pictures";
    // Returns only where there is no such program: then the command says it cannot draw.
    if (!error) ::execv(pictures.c_str(), argv);
  }
#endif
  return velmora::RunCli(args, std::cout, std::cerr, exportPicture, KeepToExit);
}
