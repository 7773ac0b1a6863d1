#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "circuit/cTagDevice.h"
#include "cli/cVectors.h"
#include "library/cLibrary.h"
#include "persistence/cCircuitFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VELMORA_SOURCE_DIR) / "resources";

TEST(Library, TheFilesInTheTreeAreWhatTheBuilderMakes) {
  for (const TLibraryFile& file : BuildLibrary()) {
    const fs::path path = kResources / file.Path;
    ASSERT_TRUE(fs::exists(path)) << file.Path << " is missing: run velmora-make-library resources";
    EXPECT_EQ(ReadFileBytes(path), file.Bytes)
        << file.Path << " is stale: run velmora-make-library resources";
  }
}

TEST(Library, HasTheChipsOfEveryFolderOnce) {
  std::set<std::string> numbers;
  std::set<std::string> folders;
  for (const TChip& chip : LibraryChips()) {
    EXPECT_TRUE(numbers.insert(chip.Number).second) << chip.Number << " twice";
    folders.insert(chip.Folder);
  }
  EXPECT_GE(numbers.size(), 40u);
  EXPECT_EQ(folders, (std::set<std::string>{"Arithmetic", "Counters", "Decoders and Multiplexers",
                                            "Displays", "Flip-Flops", "Gates", "Registers"}));
}

// Each pin of the outline in the package's place and order, linked to a tag that shows its
// number and carries values the pin's way; power and unused pins linked to nothing.
TEST(Library, OutlinePinsFollowThePackage) {
  for (const TChip& chip : LibraryChips()) {
    SCOPED_TRACE(chip.Number);
    const std::vector<TPackagePin> pins = PackagePins(chip);
    ASSERT_EQ(pins.size() % 2, 0u);
    const std::unique_ptr<TMacro> part = BuildPart(chip);
    ASSERT_EQ(part->PinCount(), static_cast<int>(pins.size()));
    const int perSide = part->PinCount() / 2;
    for (int i = 0; i < part->PinCount(); ++i) {
      const TPoint at = RoundPoint(part->Pin(i)->GetCentre());
      // Down the left side from pin 1, then up the right side.
      if (i < perSide) {
        EXPECT_LT(at.X, 0);
        if (i > 0) {
          EXPECT_GT(at.Y, RoundPoint(part->Pin(i - 1)->GetCentre()).Y);
        }
      } else {
        EXPECT_GT(at.X, 0);
        if (i > perSide) {
          EXPECT_LT(at.Y, RoundPoint(part->Pin(i - 1)->GetCentre()).Y);
        }
      }
      const auto* pin = static_cast<const TMacroPin*>(part->Pin(i));
      const TTagDevice* tag = part->FindTagOfPin(pin);
      const TPackagePin& package = pins[static_cast<std::size_t>(i)];
      if (package.Kind == TPackagePin::pkUnwired) {
        EXPECT_EQ(tag, nullptr) << package.Name;
        continue;
      }
      ASSERT_NE(tag, nullptr) << package.Name;
      EXPECT_EQ(tag->GetNumber(), i + 1);
      EXPECT_EQ(tag->Direction,
                package.Kind == TPackagePin::pkIn ? TTagDevice::tdInput : TTagDevice::tdOutput);
      EXPECT_EQ(pin->Kind, package.Kind == TPackagePin::pkIn ? pkInput : pkOutput);
      EXPECT_NE(tag->GetPin()->Wire, nullptr) << package.Name << " is wired to nothing inside";
    }
    EXPECT_TRUE(fs::exists(kResources / "datasheets" / part->Datasheet));
  }
}

// The vectors beside each part name its every input and output by the package's names, so that
// no pin goes unchecked.
TEST(Library, EveryPartsVectorsCoverItsPins) {
  for (const TChip& chip : LibraryChips()) {
    SCOPED_TRACE(chip.Number);
    const fs::path path = kResources / "Parts Centre" / chip.Folder / (chip.Number + ".vec");
    ASSERT_TRUE(fs::exists(path));
    const TVectorFile vectors = ReadVectors(ReadFileBytes(path));
    std::set<std::string> wired;
    for (const TPackagePin& pin : PackagePins(chip)) {
      if (pin.Kind != TPackagePin::pkUnwired) wired.insert(pin.VectorName());
    }
    EXPECT_EQ(std::set<std::string>(vectors.Names.begin(), vectors.Names.end()), wired);
    EXPECT_GT(vectors.RowCount, 0);
  }
}

}  // namespace
}  // namespace velmora
