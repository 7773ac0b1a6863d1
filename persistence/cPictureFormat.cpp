/*
 * Picks a picture format from the lower-cased extension of a path alone, never opening the file.
 */
#include "persistence/cPictureFormat.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velmora {

TPictureFormat PictureFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return TPictureFormat::Png;
  if (extension == ".svg") return TPictureFormat::Svg;
  if (extension == ".pdf") return TPictureFormat::Pdf;
  // A file named just ".png" also ends here: its leading dot starts the name, so the extension is
  // empty.
  return TPictureFormat::None;
}

}  // namespace velmora
