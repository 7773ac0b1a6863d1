#pragma once

// cText.h: Utf8FromWin1252, Win1252FromUtf8 and TerminalText.
// Texts in circuits are Windows-1252 bytes; the command line speaks UTF-8.

#include <string>

namespace velmora {

std::string Utf8FromWin1252(const std::string& text);
// The same for a terminal: control characters, which a terminal would obey, are shown as
// escapes instead ("\n", "\x1b").
std::string TerminalText(const std::string& text);
// Characters that Windows-1252 lacks, and broken UTF-8, become '?'.
std::string Win1252FromUtf8(const std::string& text);

}  // namespace velmora
