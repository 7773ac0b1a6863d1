#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "circuit/cTagDevice.h"
#include "cli/cSignals.h"
#include "cli/cVectors.h"
#include "devices/cInteractive.h"
#include "devices/cinput.h"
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

const TChip& ChipNumbered(const std::vector<TChip>& chips, const std::string& number) {
  for (const TChip& chip : chips) {
    if (chip.Number == number) return chip;
  }
  throw std::logic_error("no chip " + number);
}

// Two 7447s showing a two-digit number with its leading zero dark: the tens digit's ~BI/RBO
// drives ~RBI of the units digit, whose own ~RBI is thereby low only while the tens are dark.
class RippleBlanking : public ::testing::Test {
 protected:
  void SetUp() override {
    level_.Closed = false;
    level_.Current = true;
    const std::vector<TChip> chips = DisplayChips();
    const TChip& chip = ChipNumbered(chips, "7447");
    TMacro& tens = Place(chip);
    TMacro& units = Place(chip);
    TCircuitBuilder build(level_);
    for (TMacro* digit : {&tens, &units}) {
      build.Wire(*build.Add<TSupply>({0, 0})->Pin(0), *digit->Pin(kLampTest));
      codes_.emplace_back();
      for (int pin : kCodePins) {
        codes_.back().push_back(build.Add<TInteractiveInput>({0, 0}));
        build.Wire(*codes_.back().back()->Pin(0), *digit->Pin(pin));
      }
    }
    build.Wire(*build.Add<TGround>({0, 0})->Pin(0), *tens.Pin(kRippleIn));
    build.Wire(*tens.Pin(kRippleOut), *units.Pin(kRippleIn));
    digits_ = {&tens, &units};
  }

  // What the two digits show after one step with the codes given: each digit's segments a to
  // g ("1" lit), as the 7447 drives them low to light them.
  std::vector<std::string> Show(int tensCode, int unitsCode) {
    const int code[] = {tensCode, unitsCode};
    for (std::size_t digit = 0; digit < 2; ++digit) {
      for (std::size_t bit = 0; bit < 4; ++bit)
        ApplySetting(*codes_[digit][bit], "code", (code[digit] >> bit) & 1 ? "1" : "0");
    }
    level_.Step();
    std::vector<std::string> shown;
    for (const TMacro* digit : digits_) {
      std::string lit;
      for (int pin : kSegmentPins)
        lit += (digit->Pin(pin)->Value & 1) != 0 ? '0' : '1';
      shown.push_back(lit);
    }
    return shown;
  }

  static constexpr int kLampTest = 2;                                // pin 3
  static constexpr int kRippleOut = 3;                               // pin 4
  static constexpr int kRippleIn = 4;                                // pin 5
  static constexpr int kCodePins[] = {6, 0, 1, 5};                   // A to D: pins 7, 1, 2, 6
  static constexpr int kSegmentPins[] = {12, 11, 10, 9, 8, 14, 13};  // a to g: pins 13 ... 14

 private:
  TMacro& Place(const TChip& chip) {
    std::unique_ptr<TMacro> part = BuildPart(chip);
    part->Embedded = true;
    part->Closed = true;
    part->Current = false;
    return static_cast<TMacro&>(*level_.AddObject(std::move(part)));
  }

  TMacro level_;
  std::vector<std::vector<TInteractiveInput*>> codes_;
  std::vector<TMacro*> digits_;
};

TEST_F(RippleBlanking, DarkensLeadingZerosOnly) {
  const std::string blank = "0000000";
  const std::string zero = "1111110";
  const std::string three = "1111001";
  const std::string five = "1011011";
  struct TCase {
    int Tens, Units;
    std::vector<std::string> Shown;
  };
  // In this order: a digit that was dark lights again once the tens no longer ripple a blank.
  const TCase cases[] = {{0, 0, {blank, blank}}, {3, 0, {three, zero}}, {0, 5, {blank, five}},
                         {0, 0, {blank, blank}}, {5, 0, {five, zero}},  {0, 3, {blank, three}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Tens) + std::to_string(c.Units));
    EXPECT_EQ(Show(c.Tens, c.Units), c.Shown);
  }
}

}  // namespace
}  // namespace velmora
