/*
 * Checks how PictureFormatOf maps a path to a picture format by its final extension, with None for
 * whatever it does not accept.
 */
#include "persistence/cPictureFormat.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmora {
namespace {

TEST(PictureFormat, TheLastExtensionDecidesInAnyLetterCase) {
  // "a.png.txt" ends in txt, and ".png" has nothing before its dot, so both must give None.
  const std::vector<std::pair<const char*, TPictureFormat>> cases = {
      {"circuit.png", TPictureFormat::Png}, {"dir.svg/Circuit.SVG", TPictureFormat::Svg},
      {"notes/a.PdF", TPictureFormat::Pdf}, {"a.png.txt", TPictureFormat::None},
      {"png", TPictureFormat::None},        {".png", TPictureFormat::None},
      {"a.vlx", TPictureFormat::None},      {"", TPictureFormat::None},
  };
  for (const auto& [path, format] : cases)
    EXPECT_EQ(PictureFormatOf(path), format) << path;
}

}  // namespace
}  // namespace velmora
