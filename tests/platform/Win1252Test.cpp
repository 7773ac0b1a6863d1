/*
 * Checks the conversions between Windows-1252 byte strings and QString in both directions. The
 * round trip shows that no byte is lost, but two conversions with matching errors would pass it,
 * so a second test pins single characters. The third covers text the code page cannot hold.
 */
#include "platform/cWin1252.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Win1252Test, EveryByteSurvivesTheRoundTrip) {
  // Includes the zero byte, so the conversions must go by the string's length, and the codes to
  // which Windows-1252 assigns no character.
  std::string all;
  for (int code = 0; code < 256; ++code)
    all.push_back(static_cast<char>(code));
  QString text = FromWin1252(all);
  EXPECT_EQ(text.size(), 256);
  EXPECT_EQ(ToWin1252(text), all);
}

TEST(Win1252Test, BytesMeanTheirCodePageCharacters) {
  struct TCase {
    std::string Bytes;
    char16_t Unicode;
  };
  const TCase cases[] = {
      {"\xE9", u'\u00E9'},  // é
      {"\x80", u'\u20AC'},  // euro sign
      {"\x93", u'\u201C'},  // left double quotation mark
      {"\x9F", u'\u0178'},  // Y with diaeresis
      {"\xA0", u'\u00A0'},  // no-break space
      {"A", u'A'},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<unsigned char>(c.Bytes[0]));
    EXPECT_EQ(FromWin1252(c.Bytes), QString(QChar(c.Unicode)));
    EXPECT_EQ(ToWin1252(QString(QChar(c.Unicode))), c.Bytes);
  }
}

TEST(Win1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct TCase {
    QString Text;
    std::string Bytes;
  };
  // Replacement goes by character, not by UTF-16 unit: "a", a surrogate pair and "b" are four
  // units but give the three bytes "a?b".
  const TCase cases[] = {
      {QString::fromUtf8("caf\xC3\xA9 \xE4\xB8\xAD"), "caf\xE9 ?"},  // "café 中"
      {QString::fromUtf8("\xCE\xA9"), "?"},                          // Greek omega
      {QString::fromUtf8("a\xF0\x9F\x98\x80"
                         "b"),
       "a?b"},                        // one character, two units
      {QString(QChar(0xD800)), "?"},  // a lone surrogate
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(ToWin1252(c.Text), c.Bytes);
  }
}

}  // namespace
}  // namespace velmora
