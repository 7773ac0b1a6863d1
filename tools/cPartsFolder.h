#pragma once

// cPartsFolder.h: TFileData, ReadMacroSummary, ListPartsFolder and DeleteMacroFile.
// Layer: the tool windows, but plain C++: what the Parts Centre lists in one folder of the macro
// library, read from the fronts of the files without reading a circuit, and the one file it
// deletes. The library is its root folder as the file system resolves it (links followed): what
// a link leads to outside the root is neither listed nor deleted.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/cCircuitFile.h"

namespace velmora {

// One entry of a listed folder.
struct TFileData {
  // The file system's directory and archive attribute values.
  enum TKind { fkFolder = 16, fkMacro = 32 };

  int Kind = fkFolder;
  std::string FileName;     // without the path, the bytes the file system gives
  std::string DisplayName;  // a macro's name as its file stores it, empty when it has none
  std::string Datasheet;    // the datasheet reference, empty when none
  std::string ContextId;    // decimal digits
  bool HasDatasheet() const { return !Datasheet.empty(); }
};

// The most of a macro file that listing reads: the header, display name, datasheet and topic of
// any macro fit many times over. A file whose front is longer is listed by its file name.
inline constexpr std::size_t kMacroFrontBytes = 16 * 1024;

// A file name as UTF-8 text to show: each byte that is not part of valid UTF-8 becomes "\xHH".
std::string ShownFileName(std::string_view name);
// What the file-name views show, and the macro-name view for a macro that stores no name: the
// file name as text, a macro's without its extension.
std::string FileCaption(const TFileData& record);

// The summary from the first bytes of a macro file; cut tells that the file goes on beyond them.
// None for a file that is not a circuit file of a version this system reads. A front that the
// bytes end inside, of a file that goes on, gives the version alone: no name, no datasheet.
std::optional<TCircuitSummary> ReadMacroSummary(std::string_view front, bool cut);
// The same from the first kMacroFrontBytes of a regular file; none for anything else.
std::optional<TCircuitSummary> ReadMacroSummary(const std::filesystem::path& file);
// The record of a macro file listed with its summary.
TFileData MacroRecord(std::string fileName, TCircuitSummary summary);

// The folder as the file system resolves it, when that is the root or lies below it. The root
// is given resolved.
std::optional<std::filesystem::path> FolderInside(const std::filesystem::path& root,
                                                  const std::filesystem::path& folder);

// The subfolders of the folder in the order the file system gives them, then its macro files
// (".vlx" in any letter case) sorted by name in natural order (NaturalLess: numbers by their
// value, letters without regard to case), ties as the file system gives them. Entries that are
// links are listed only when they lead inside the root; only regular files are opened. A file
// whose front cannot be read is left out. An empty list when the folder cannot be read or lies
// outside the root.
std::vector<TFileData> ListPartsFolder(const std::filesystem::path& folder,
                                       const std::filesystem::path& root);

// Deletes the named regular file (not a link) of the folder, judged at this moment: the folder,
// its links followed, must lie inside the root. Throws EFileError with the reason otherwise.
void DeleteMacroFile(const std::filesystem::path& root, const std::filesystem::path& folder,
                     const std::string& fileName);

}  // namespace velmora
