/*
 * Answers the help and version options with a text for the caller to print, and leaves the rest to
 * the window by returning an empty string.
 */
#include "app/cCommandLine.h"

namespace velmora {

namespace {

const char* const kEditorUsage =
    "usage: velmora [CIRCUIT.vlx]\n"
    "       velmora --help | --version\n"
    "Opens the circuit named (the arguments joined with spaces, ending in .vlx), or a new one.\n"
    "The program's library, templates and help are read from the folder found beside the\n"
    "program; the user's settings are kept in ~/.config/Brisko/Velmora.conf.\n"
    "velmora-cli runs, tests and exports circuits without a window.\n";

}  // namespace

// Only the first argument counts: "a.vlx --help" gives an empty answer. The test for no arguments
// must come before front().
std::string EditorCommandLineAnswer(std::span<const std::string> arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") return kEditorUsage;
  if (first == "--version") return "velmora " VELMORA_VERSION "\n";
  return {};
}

}  // namespace velmora
