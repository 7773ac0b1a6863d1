/*
 * Checks the text an XML writer produces, from layout through escaping to arbitrary bytes. The
 * first tests compare whole documents with literal strings. The last builds one document from all
 * byte pairs, walks it code point by code point and, where xmllint is installed, has that parse it
 * as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cText.h"
#include "cli/cXmlWriter.h"
#include "persistence/cFileIO.h"

namespace velmora {
namespace {

// Finish closes the element still open, so the result is one self-closed tag.
std::string OneAttribute(const std::string& value) {
  TXmlWriter xml;
  xml.StartElement("a");
  xml.Attribute("v", value);
  return xml.Finish();
}

TEST(XmlWriter, ElementsNestAndEmptyOnesCloseThemselves) {
  TXmlWriter xml;
  xml.StartElement("suites");
  xml.Attribute("tests", "2");
  xml.StartElement("case");
  xml.StartElement("failure");
  xml.EndElement();
  xml.EndElement();
  xml.StartElement("case");
  // The second case and suites are still open here, and Finish closes both.
  EXPECT_EQ(xml.Finish(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<suites tests=\"2\">\n"
            "  <case>\n"
            "    <failure/>\n"
            "  </case>\n"
            "  <case/>\n"
            "</suites>\n");
}

TEST(XmlWriter, ValuesAreEscapedAndWhatXmlCannotHoldIsReplaced) {
  struct TCase {
    const char* Value;
    const char* Written;
  };
  // Replacement goes by byte for malformed input and by character for decodable input: the
  // surrogate form ED B0 80 gives three U+FFFD, while EF BF BE, a well-formed sequence, gives one.
  const TCase cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;'"},
      {"tab\tline\nreturn\r", "tab&#9;line&#10;return&#13;"},
      {"Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"v\xFF\xFE.vec", "v\xEF\xBF\xBD\xEF\xBF\xBD.vec"},
      {"\x1b[31m\x01", "\xEF\xBF\xBD[31m\xEF\xBF\xBD"},
      // U+FFFE and U+FFFF are not characters of XML; overlong and surrogate forms not UTF-8.
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xB0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(
        OneAttribute(c.Value),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a v=\"") + c.Written + "\"/>\n")
        << c.Written;
  }
}

// A document of every pair of bytes, and a lead byte with each of them, as values.
std::string EveryPairOfBytes() {
  TXmlWriter xml;
  xml.StartElement("pairs");
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      xml.StartElement("p");
      xml.Attribute("v", pair);
      // After E2 the pair completes a three-byte character only if both bytes are in 80 to BF;
      // otherwise the sequence is broken or cut short by the end of the value.
      xml.Attribute("w", "\xE2" + pair);
      xml.EndElement();
    }
  }
  return xml.Finish();
}

TEST(XmlWriter, AnyBytesMakeWellFormedUtf8) {
  const std::string document = EveryPairOfBytes();
  for (std::size_t i = 0; i < document.size();) {
    const TDecoded decoded = DecodeUtf8(document, i);
    ASSERT_TRUE(decoded.Valid) << "at byte " << i;
    const char32_t c = decoded.CodePoint;
    // A raw tab or carriage return fails here too, since the writer must emit them as references.
    ASSERT_TRUE(c == '\n' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF)) << "at byte " << i;
    i += decoded.Length;
  }
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-pairs.xml";
  WriteFileAtomically(file, document);
  EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace velmora
