#pragma once

// cCommandLine.h: EditorCommandLineAnswer, what "velmora --help" and "velmora --version" print.

#include <span>
#include <string>

namespace velmora {

// The text the editor prints on standard output, before it exits, when its first argument asks
// for help ("--help", "-h") or its version ("--version"), as velmora-cli answers them; empty when
// the arguments are for the window. Answered before any window or display is needed.
std::string EditorCommandLineAnswer(std::span<const std::string> arguments);

}  // namespace velmora
