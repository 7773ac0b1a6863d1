/*
 * Pins down the byte form of the object stream: values are written into a string, compared byte
 * for byte, and read back through a TSerializeReader. The value tests work on bare values without
 * a header, while the header and descriptor tests check the type and version check and the lookup
 * table. A reader moves forward through its bytes, so several reads on one reader must come in
 * stream order, and each must consume exactly its own bytes for the next to succeed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StreamTestSupport.h"
#include "persistence/cSerialize.h"

namespace velmora {
namespace {

using test::Bytes;
using test::TestClasses;

template <class F>
std::string Written(F write) {
  // Type and version can be 0 because the callbacks here never call WriteHeader, so the result
  // holds only the value bytes.
  std::string out;
  TSerializeWriter writer(out, 0, 0);
  write(writer);
  return out;
}

TEST(StreamValues, IntUsesTheShortestFormAndReadsBackSignExtended) {
  // The cases sit on both sides of each limit. 200 needs two bytes because a single 0xC8 would
  // read back as -56; the tag 0x02, 0x03 or 0x04 tells the reader to take one, two or four
  // little-endian bytes.
  struct Case {
    std::int32_t value;
    std::string bytes;
  } cases[] = {
      {0, Bytes({0x02, 0x00})},
      {-1, Bytes({0x02, 0xFF})},
      {127, Bytes({0x02, 0x7F})},
      {-128, Bytes({0x02, 0x80})},
      {128, Bytes({0x03, 0x80, 0x00})},
      {200, Bytes({0x03, 0xC8, 0x00})},
      {-129, Bytes({0x03, 0x7F, 0xFF})},
      {32767, Bytes({0x03, 0xFF, 0x7F})},
      {-32768, Bytes({0x03, 0x00, 0x80})},
      {32768, Bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
      {INT32_MIN, Bytes({0x04, 0x00, 0x00, 0x00, 0x80})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](TSerializeWriter& w) { w.WriteInt(c.value); }), c.bytes) << c.value;
    TSerializeReader reader(c.bytes, 0, TestClasses());
    EXPECT_EQ(reader.ReadInt(), c.value);
  }
  // Longer forms than needed are accepted.
  for (const std::string& minusOne :
       {Bytes({0x03, 0xFF, 0xFF}), Bytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF})}) {
    TSerializeReader reader(minusOne, 0, TestClasses());
    EXPECT_EQ(reader.ReadInt(), -1);
  }
}

TEST(StreamValues, StringsSwitchToTheLongFormAt256Bytes) {
  std::string s255(255, 'a');
  std::string s256(256, 'b');
  std::string short255 = Written([&](TSerializeWriter& w) { w.WriteStr(s255); });
  std::string long256 = Written([&](TSerializeWriter& w) { w.WriteStr(s256); });
  // The short form is tag 0x06 and a one-byte length, so 255 (0xFF) is the longest text it can
  // hold. 256 takes tag 0x0C and a four-byte little-endian length, 00 01 00 00.
  EXPECT_EQ(short255.substr(0, 2), Bytes({0x06, 0xFF}));
  EXPECT_EQ(short255.size(), 2u + 255u);
  EXPECT_EQ(long256.substr(0, 5), Bytes({0x0C, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EQ(long256.size(), 5u + 256u);

  // The last text holds bytes above 0x7F that are not valid UTF-8, so it survives only if strings
  // pass through as raw bytes.
  for (const std::string& text : {s255, s256, std::string(), std::string("\xA9 caf\xE9", 6)}) {
    std::string bytes = Written([&](TSerializeWriter& w) { w.WriteStr(text); });
    TSerializeReader reader(bytes, 0, TestClasses());
    EXPECT_EQ(reader.ReadStr(), text);
  }
  // A short text in the long form reads too.
  const std::string longBytes = Bytes({0x0C, 0x02, 0x00, 0x00, 0x00, 'h', 'i'});
  TSerializeReader longForm(longBytes, 0, TestClasses());
  EXPECT_EQ(longForm.ReadStr(), "hi");
}

TEST(StreamValues, BoolsListsAndSingles) {
  // 0x09 and 0x08 are the two bools and 0x01, 0x00 the empty list. The single follows with no tag:
  // 1.5f is 0x3FC00000, low byte first.
  EXPECT_EQ(Written([](TSerializeWriter& w) {
              w.WriteBool(true);
              w.WriteBool(false);
              w.WriteListBegin();
              w.WriteListEnd();
              w.WriteSingle(1.5f);
            }),
            Bytes({0x09, 0x08, 0x01, 0x00, 0x00, 0x00, 0xC0, 0x3F}));

  // Only 0x09 is true.
  const std::string bytes = Bytes({0x09, 0x08, 0x01, 0x07, 0x01, 0x00});
  // The first 0x01 is consumed as a bool and gives false; the second one, after 0x07, is the
  // list's start.
  TSerializeReader reader(bytes, 0, TestClasses());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  reader.ReadListBegin();
  EXPECT_TRUE(reader.EndOfList());
  reader.ReadListEnd();
}

TEST(StreamHeader, PairsOfTypeAndVersion) {
  // The header is one four-byte integer with the type in the low half and the version in the high
  // half: 50397 is 0xC4DD and 34 is 0x22, giving DD C4 22 00.
  struct Case {
    int type, version;
    std::string bytes;
  } cases[] = {{50397, 34, Bytes({0x04, 0xDD, 0xC4, 0x22, 0x00})},
               {60697, 20, Bytes({0x04, 0x19, 0xED, 0x14, 0x00})}};
  for (const Case& c : cases) {
    std::string out;
    TSerializeWriter writer(out, c.type, c.version);
    writer.WriteHeader();
    EXPECT_EQ(out, c.bytes);

    TSerializeReader reader(out, c.type, TestClasses());
    reader.ReadHeader();
    EXPECT_EQ(reader.Version, c.version);
  }
}

TEST(StreamHeader, AnotherFileTypeIsRefusedAsInvalid) {
  std::string circuit = Bytes({0x04, 0xDD, 0xC4, 0x22, 0x00});
  TSerializeReader asTemplate(circuit, 60697, TestClasses());
  try {
    asTemplate.ReadHeader();
    FAIL() << "the header was accepted";
  } catch (const EInvalidFileType& e) {
    EXPECT_STREQ(e.what(), "Invalid File Type");
  }
  // The version byte does not matter to the type check: version 35 reads as 35.
  std::string later = Bytes({0x04, 0xDD, 0xC4, 0x23, 0x00});
  TSerializeReader reader(later, 50397, TestClasses());
  reader.ReadHeader();
  EXPECT_EQ(reader.Version, 35);
}

TEST(StreamDescriptors, TableRoundTripsAndAnswersLookupsById) {
  std::string out;
  TSerializeWriter writer(out, 50397, 34);
  writer.AddStringDescriptor(100, "Half adder");
  writer.AddIntegerDescriptor(7, 42);
  writer.AddStringDescriptor(100, "second of the same id");
  writer.WriteDescriptors();
  // 0x01 opens the table, then come the kind (02 01, a string) and the id (02 64, which is 100),
  // both as short integers.
  EXPECT_EQ(out.substr(0, 5), Bytes({0x01, 0x02, 0x01, 0x02, 0x64}));

  TSerializeReader reader(out, 50397, TestClasses());
  reader.ReadDescriptors();
  std::string text;
  std::int32_t number = 0;
  EXPECT_TRUE(reader.FindStringDescriptor(100, text));
  EXPECT_EQ(text, "Half adder");  // the first with that id
  EXPECT_TRUE(reader.FindIntegerDescriptor(7, number));
  EXPECT_EQ(number, 42);
  EXPECT_FALSE(reader.FindIntegerDescriptor(100, number));  // the kind must match too
  EXPECT_FALSE(reader.FindStringDescriptor(101, text));
}

TEST(StreamDescriptors, UnknownKindsCarryNoValueAndANewTableReplacesTheOld) {
  // kind 9 id 5 (no value), kind 3 id 6 Bool, kind 2 id 8 Int 3; then a second table.
  std::string bytes = Bytes({0x01, 0x02, 0x09, 0x02, 0x05, 0x02, 0x03, 0x02, 0x06, 0x09, 0x02, 0x02,
                             0x02, 0x08, 0x02, 0x03, 0x00, 0x01, 0x00});
  TSerializeReader reader(bytes, 0, TestClasses());
  reader.ReadDescriptors();
  // Were a value expected after kind 9, the reader would swallow the next entry's kind and lose
  // step, and id 8 would not be found.
  std::int32_t number = 0;
  EXPECT_TRUE(reader.FindIntegerDescriptor(8, number));
  EXPECT_EQ(number, 3);
  // Reading goes on where the first table ended, at 01 00, an empty table, so id 8 must be gone.
  reader.ReadDescriptors();
  EXPECT_FALSE(reader.FindIntegerDescriptor(8, number));
}

}  // namespace
}  // namespace velmora
