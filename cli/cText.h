#pragma once

// Texts in circuits are Windows-1252 bytes; the command line speaks UTF-8.

#include <string>

namespace velmora {

std::string Utf8FromWin1252(const std::string& text);
// Characters that Windows-1252 lacks, and broken UTF-8, become '?'.
std::string Win1252FromUtf8(const std::string& text);

}  // namespace velmora
