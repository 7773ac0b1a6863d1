#pragma once

// cWin1252.h: FromWin1252 and ToWin1252.
// Text in the core is Windows-1252 bytes, as the files store it; Qt speaks Unicode. These two
// functions are the only crossing between them.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace velmora {

// Every byte has a character, so any stored text shows and converts back unchanged (the five
// bytes the code page leaves unassigned travel as the C1 control characters of the same value).
QString FromWin1252(std::string_view bytes);

// Characters that the code page lacks become "?", one per character.
std::string ToWin1252(QStringView text);

}  // namespace velmora
