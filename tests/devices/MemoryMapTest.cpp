/*
 * Loads and saves the words of a memory as memory-map bytes, first from byte strings and then
 * through real files. Numbers and Map build the input, and Memory prepares a device whose words
 * all hold kUntouched. The maps made by Map hold 1, 2, 3 and so on, so LoadedWords can tell from
 * the device alone how far a load got and whether it wrote anything beyond that. The file tests
 * share a fixture that gives each of them its own directory and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "devices/cMemory.h"
#include "devices/cMemoryMap.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Must differ from any number a map can put at its address. Address 0x5554 would expect this
// value, far beyond the 256 words of the largest memory used here.
constexpr std::uint16_t kUntouched = 0x5555;

// The bytes of the given 32-bit numbers, little-endian.
std::string Numbers(const std::vector<std::uint32_t>& numbers) {
  std::string bytes;
  for (std::uint32_t n : numbers) {
    // Low byte first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
      bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// A map announcing count words and holding the first `held` of 1, 2, 3, ...
std::string Map(std::uint32_t count, std::uint32_t held) {
  // The announced count and the words held are separate, so a map can end early: Map(8, 3)
  // promises 8 words in a string of 8 + 12 bytes.
  std::vector<std::uint32_t> numbers{MemoryMapMagic, count};
  for (std::uint32_t i = 0; i < held; ++i)
    numbers.push_back(i + 1);
  return Numbers(numbers);
}

std::unique_ptr<TMemoryDevice> Memory(int addressLines) {
  auto memory = std::make_unique<TMemoryDevice>();
  memory->SetSize(true, addressLines, 16);
  for (int i = 0; i < memory->WordCount(); ++i)
    memory->WriteWord(i, kUntouched);
  return memory;
}

// How many words from address 0 hold 1, 2, 3, ...; every later word must be untouched.
int LoadedWords(const TMemoryDevice& memory) {
  int loaded = 0;
  while (loaded < memory.WordCount() && memory.ReadWord(loaded) == loaded + 1)
    ++loaded;
  // A stray write after the loaded run gives -1, which no test expects, so it fails even when the
  // run has the right length.
  for (int i = loaded; i < memory.WordCount(); ++i) {
    if (memory.ReadWord(i) != kUntouched) return -1;
  }
  return loaded;
}

TEST(MemoryMap, LoadsAsManyWordsAsBothTheMapAndTheMemoryHold) {
  // Eight address lines make 256 words and four make 16. The second case offers 1024 words to 256
  // places: the surplus is dropped without an error.
  struct Case {
    std::uint32_t mapWords;
    int addressLines;
    int loaded;
  } cases[] = {{16, 8, 16}, {1024, 8, 256}, {0, 8, 0}, {16, 4, 16}};
  for (const Case& c : cases) {
    auto memory = Memory(c.addressLines);
    LoadMemoryMapBytes(*memory, Map(c.mapWords, c.mapWords));
    EXPECT_EQ(LoadedWords(*memory), c.loaded) << c.mapWords << " words";
  }
}

TEST(MemoryMap, KeepsTheLow16BitsOfEachStoredNumber) {
  auto memory = Memory(4);
  LoadMemoryMapBytes(*memory, Numbers({MemoryMapMagic, 2, 0x12345678, 0xFFFF0001}));
  EXPECT_EQ(memory->ReadWord(0), 0x5678);
  EXPECT_EQ(memory->ReadWord(1), 0x0001);
}

TEST(MemoryMap, AWrongMagicNumberIsRefusedWithoutTouchingTheMemory) {
  auto memory = Memory(4);
  std::string map = Map(16, 16);
  // Changes the lowest byte of the magic number, which is stored first; the count and the words
  // stay valid, so the refusal can come from nothing else.
  map[0] = '\xCE';
  try {
    LoadMemoryMapBytes(*memory, map);
    FAIL() << "accepted";
  } catch (const EInvalidMemoryMap& error) {
    EXPECT_STREQ(error.what(), "This is not a valid Memory Map file.");
  }
  EXPECT_EQ(LoadedWords(*memory), 0);
}

TEST(MemoryMap, AShortMapKeepsTheWordsItHeld) {
  auto memory = Memory(4);
  // Two bytes of a fourth word follow the three whole ones. Were that half word stored as 9,
  // LoadedWords would return -1. The explicit length keeps the zero byte in the string.
  EXPECT_THROW(LoadMemoryMapBytes(*memory, Map(8, 3) + std::string("\x09\x00", 2)), EFileError);
  EXPECT_EQ(LoadedWords(*memory), 3);
  EXPECT_THROW(LoadMemoryMapBytes(*memory, Numbers({MemoryMapMagic})), EFileError);
}

class MemoryMapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velmora-map-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const char* name) const { return dir_ / name; }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(MemoryMapFiles, SavingWritesEveryWordZeroExtendedAndLoadsBack) {
  auto memory = Memory(4);
  memory->WriteWord(1, 0xFFFF);
  Put(File("Memory.map"), "an older map");
  SaveMemoryMap(*memory, File("Memory.map"));

  const std::string bytes = Contents(File("Memory.map"));
  ASSERT_EQ(bytes.size(), 72u);  // 8 + 16 words of 4 bytes
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xCD\xAB\x00\x00\x10\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(12, 4), std::string("\xFF\xFF\x00\x00", 4));
  EXPECT_EQ(bytes, MemoryMapBytes(*memory));
  // The saved map is the sole entry, so saving over the older file leaves no helper file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  auto copy = std::make_unique<TMemoryDevice>();
  // A ROM of the same size, which takes a map just as a RAM does.
  copy->SetSize(false, 4, 16);
  LoadMemoryMap(*copy, File("Memory.map"));
  EXPECT_EQ(copy->ReadWord(1), 0xFFFF);
  EXPECT_EQ(copy->ReadWord(15), kUntouched);
}

TEST_F(MemoryMapFiles, FilesThatAreNotMapsOrEndEarlyAreReportedAfterWhatWasRead) {
  auto memory = Memory(8);
  Put(File("text.map"), "not a memory map at all");
  EXPECT_THROW(LoadMemoryMap(*memory, File("text.map")), EInvalidMemoryMap);
  EXPECT_EQ(LoadedWords(*memory), 0);

  Put(File("short.map"), Map(100, 5));
  EXPECT_THROW(LoadMemoryMap(*memory, File("short.map")), EFileError);
  EXPECT_EQ(LoadedWords(*memory), 5);
}

TEST_F(MemoryMapFiles, FailedFileOperationsGiveTheSystemsReason) {
  auto memory = Memory(4);
  // Taken from the library, so the comparison holds whatever words the platform uses for the
  // error.
  const std::string missing = std::generic_category().message(ENOENT);
  try {
    LoadMemoryMap(*memory, File("absent.map"));
    FAIL() << "loaded a missing file";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("absent.map"), std::string::npos) << error.what();
  }
  try {
    SaveMemoryMap(*memory, File("no folder") / "Memory.map");
    FAIL() << "saved into a missing folder";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
  }
  EXPECT_EQ(LoadedWords(*memory), 0);
}

}  // namespace
}  // namespace velmora
