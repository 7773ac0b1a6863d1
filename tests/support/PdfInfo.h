#pragma once

// PdfInfo: what poppler's pdfinfo says of a PDF file, field by field.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace velmora::test {

// The fields pdfinfo prints ("Title", "CreationDate" in ISO form, "Pages", ...), each value
// without the spaces around it; empty when pdfinfo cannot read the file.
inline std::map<std::string, std::string> PdfInfo(const std::filesystem::path& pdf) {
  const std::string command = "pdfinfo -isodates '" + pdf.string() + "' 2>/dev/null";
  std::map<std::string, std::string> fields;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return fields;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) {
    const std::string line(chunk);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t first = line.find_first_not_of(' ', colon + 1);
    const std::size_t last = line.find_last_not_of(" \r\n");
    fields[line.substr(0, colon)] =
        first == std::string::npos || last < first ? "" : line.substr(first, last - first + 1);
  }
  ::pclose(pipe);
  return fields;
}

}  // namespace velmora::test
