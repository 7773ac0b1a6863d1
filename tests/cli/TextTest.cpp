#include <gtest/gtest.h>

#include "cli/cText.h"

namespace velmora {
namespace {

TEST(TerminalUtf8, ControlCharactersAndBrokenBytesBecomeEscapes) {
  struct TCase {
    const char* Text;
    const char* Shown;
  };
  const TCase cases[] = {
      {"Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\x1b]0;title\x07", "a\\x1b]0;title\\x07"},
      {"line\nbreak\r\ttab\x7f", "line\\nbreak\\r\\ttab\\x7f"},
      // U+009B is a terminal's one-character CSI.
      {"\xC2\x9B"
       "31m",
       "\\x9b31m"},
      {"v\xFF\xFE.vec", "v\\xff\\xfe.vec"},
      // Overlong, surrogate, past U+10FFFF, cut short: none is UTF-8.
      {"\xC0\x9B", "\\xc0\\x9b"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xE2\x82", "\\xe2\\x82"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TerminalUtf8(c.Text), c.Shown) << c.Shown;
}

TEST(TerminalText, CircuitTextIsShownInUtf8WithTheSameEscapes) {
  // Windows-1252: 0xE4 is "ä", 0x80 the euro sign, 0x81 a control that it leaves undefined.
  EXPECT_EQ(TerminalText("Z\xE4hler \x80\x1b[2J\x81"), "Z\xC3\xA4hler \xE2\x82\xAC\\x1b[2J\\x81");
}

}  // namespace
}  // namespace velmora
