#pragma once

// cPictureFormat.h: which kind of picture a file name asks for, decided once for every exporter.

#include <filesystem>

namespace velmora {

enum class TPictureFormat { None, Png, Svg, Pdf };

// The picture a path's extension names (.png, .svg or .pdf, in any letter case), or None.
TPictureFormat PictureFormatOf(const std::filesystem::path& path);

}  // namespace velmora
