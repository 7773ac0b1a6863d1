#pragma once

// cText.h: Utf8FromWin1252, Win1252FromUtf8, TerminalText and TerminalUtf8.
// Texts in circuits are Windows-1252 bytes; the command line and vector files speak UTF-8.

#include <string>
#include <string_view>

#include "model/cUtils.h"  // DecodeUtf8

namespace velmora {

std::string Utf8FromWin1252(const std::string& text);
// The same for a terminal: control characters, which a terminal would obey, are shown as
// escapes instead ("\n", "\x1b").
std::string TerminalText(const std::string& text);
// A UTF-8 text made safe for a terminal the same way; bytes that are not UTF-8 are shown as
// escapes too ("\xff").
std::string TerminalUtf8(std::string_view text);
// Characters that Windows-1252 lacks, and broken UTF-8, become '?'.
std::string Win1252FromUtf8(const std::string& text);

}  // namespace velmora
