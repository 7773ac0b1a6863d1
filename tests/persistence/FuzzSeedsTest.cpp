#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "devices/cMemory.h"
#include "devices/cMemoryMap.h"
#include "fuzz/cFuzzSeeds.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

const std::filesystem::path kSeeds = std::filesystem::path(VELMORA_SOURCE_DIR) / "fuzz" / "seeds";

// The harnesses start from small files that every reader takes.
TEST(FuzzSeeds, AreSmallReadableAndAsTheBuilderMakesThem) {
  int files = 0;
  for (const TFuzzSeed& seed : BuildFuzzSeeds()) {
    SCOPED_TRACE(seed.FileName);
    EXPECT_LT(seed.Bytes.size(), 2048u);
    if (seed.Reader == "circuit_reader") {
      EXPECT_NO_THROW(ReadCircuit(seed.Bytes));
    } else if (seed.Reader == "template_reader") {
      EXPECT_NO_THROW(ReadTemplate(seed.Bytes));
    } else if (seed.Reader == "settings_reader") {
      // Its harness needs Qt; here only the form of its lines: "subkey/name=..." or "screen=...".
      std::istringstream lines(seed.Bytes);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("screen=") || line.find('/') < line.find('=')) << line;
      }
    } else if (seed.Reader == "parts_summary") {
      const std::size_t nameEnd = seed.Bytes.find('\0');
      ASSERT_NE(nameEnd, std::string::npos);
      EXPECT_NO_THROW(ReadCircuitVersion(std::string_view(seed.Bytes).substr(nameEnd + 1)));
    } else if (seed.Reader == "memory_map") {
      TMemoryDevice memory;
      EXPECT_NO_THROW(LoadMemoryMapBytes(memory, seed.Bytes));
    }  // the test vectors' are read in the command line's suite
    EXPECT_EQ(ReadFileBytes(kSeeds / seed.Reader / seed.FileName), seed.Bytes)
        << "stale: run velmora-make-fuzz-seeds fuzz/seeds";
    ++files;
  }
  int stored = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSeeds))
    stored += entry.is_regular_file();
  EXPECT_EQ(stored, files) << "a seed that the builder no longer makes is left in fuzz/seeds";
}

}  // namespace
}  // namespace velmora
