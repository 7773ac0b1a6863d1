#pragma once

// cPictureExport.h: ExportPicture, a circuit level as a PNG, SVG or PDF file.
// The level is painted through its own Paint on the Qt canvas, cropped to what it holds and a
// margin: the picture is the circuit as the editor shows it, in vector form for SVG and PDF.
// An SVG is sized in pixels, the PNG's size at the same scale; a PDF is dated SOURCE_DATE_EPOCH
// when that is set, so that one circuit exported twice gives the same bytes.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {

class TMacro;

// The file's extension (.png, .svg or .pdf, in any letter case) that no picture is made for.
class EPictureFormat : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Writes the shown contents of the level (or its outline, when it is closed) at the scale given
// (1 is one pixel or point per drawing unit), titled with the circuit's name (UTF-8; the picture
// file's stem when empty). Throws EPictureFormat for another extension and EFileError when the
// picture is too large to make, SOURCE_DATE_EPOCH is no date or the file cannot be written.
void ExportPicture(const TMacro& level, const std::filesystem::path& path, double scale = 1.0,
                   const std::string& title = {});

}  // namespace velmora
