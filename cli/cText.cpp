/*
 * Converts circuit texts between Windows-1252 and UTF-8 and makes text printable on a terminal.
 * Both directions share one table for the bytes 0x80 to 0x9F, read by index one way and searched
 * the other. TerminalText first converts to UTF-8 and then leaves the escaping to TerminalUtf8.
 */
#include "cli/cText.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// Code points of the bytes 0x80 to 0x9F; the others map to themselves.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kUnknown = '?';

// Three bytes are the most needed, since the callers' code points stay below 0x10000. For example,
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Two hex digits are enough because only codes below 0x100 come here; 0x1B gives \x1b.
void AppendEscape(std::string& out, char32_t code) {
  if (code == '\n') {
    out += "\\n";
  } else if (code == '\r') {
    out += "\\r";
  } else if (code == '\t') {
    out += "\\t";
  } else {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
  }
}

// The position in the table gives the byte: 0x2122 is at index 25, so it becomes 0x99. U+0080 is
// not in the table and becomes '?'.
char Win1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto* found = std::find(std::begin(kHighControls), std::end(kHighControls), c);
  if (found == std::end(kHighControls)) return kUnknown;
  return static_cast<char>(0x80 + (found - std::begin(kHighControls)));
}

}  // namespace

std::string Utf8FromWin1252(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would miss the table.
    auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
  }
  return out;
}

std::string TerminalText(const std::string& text) {
  return TerminalUtf8(Utf8FromWin1252(text));
}

std::string TerminalUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const TDecoded decoded = DecodeUtf8(text, i);
    const char32_t code = decoded.CodePoint;
    // The range left out, 0x7F to 0x9F, holds DEL and the C1 controls. A backslash passes
    // unchanged, so an escape cannot be told from the same characters in the text.
    if (decoded.Valid && code >= 0x20 && (code < 0x7F || code >= 0xA0)) {
      out += text.substr(i, decoded.Length);
    } else {
      // A control character, or a byte that is not UTF-8 (which is never ASCII).
      AppendEscape(out, decoded.Valid ? code : static_cast<unsigned char>(text[i]));
    }
    // The loop ends only if DecodeUtf8 gives a length of at least 1, for invalid bytes too.
    i += decoded.Length;
  }
  return out;
}

std::string Win1252FromUtf8(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const TDecoded decoded = DecodeUtf8(text, i);
    out += decoded.Valid ? Win1252Byte(decoded.CodePoint) : kUnknown;
    i += decoded.Length;
  }
  return out;
}

}  // namespace velmora
