#pragma once

// cPartsFolder.h: TFileData, ReadMacroSummary and ListPartsFolder.
// Layer: the tool windows, but plain C++: what the Parts Centre lists in one folder of the macro
// library, read from the fronts of the files without reading a circuit.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/cCircuitFile.h"

namespace velmora {

// One entry of a listed folder.
struct TFileData {
  // The file system's directory and archive attribute values.
  enum TKind { fkFolder = 16, fkMacro = 32 };

  int Kind = fkFolder;
  std::string FileName;     // without the path, as the file system spells it
  std::string DisplayName;  // a macro's name from its file, or its file name without extension
  std::string Datasheet;    // the datasheet reference, empty when none
  std::string ContextId;    // decimal digits
  bool HasDatasheet() const { return !Datasheet.empty(); }
};

// The front of a macro file: display name, datasheet and topic. None for a file that is not a
// circuit file of a version this system reads, or that cannot be read. Only the first bytes of
// the file are read unless its front is longer than they are.
std::optional<TCircuitSummary> ReadMacroSummary(const std::filesystem::path& file);

// The subfolders of the folder in the order the file system gives them, then its macro files
// (".vlx" in any letter case) sorted by name without regard to letter case. A file whose front
// cannot be read is left out. An empty list when the folder cannot be read.
std::vector<TFileData> ListPartsFolder(const std::filesystem::path& folder);

}  // namespace velmora
