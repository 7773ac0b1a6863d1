/*
 * Lists one library folder as records and deletes a macro file from it. Listing and deleting both
 * begin with FolderInside, which resolves links and compares the result with the root, so the root
 * must be passed already resolved. Listing then takes each candidate macro through
 * ReadMacroSummary, which accepts or drops it, and MacroRecord, which turns the summary into an
 * entry. No state is kept between calls, so each call sees the disk as it is then.
 */
#include "tools/cPartsFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "model/cUtils.h"
#include "persistence/cFileIO.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMacroExtension = ".vlx";

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7F can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsMacroName(const std::string& name) {
  // A file named just ".vlx" has no extension to std::filesystem, so it does not count as a macro.
  return Lower(fs::path(name).extension().native()) == kMacroExtension;
}

bool IsListedVersion(int version) {
  return version == 0 || version == 20 || version == 30 || version == kCircuitFileVersion;
}

// The root, or a path below it; both as the file system resolves them.
bool IsInside(const fs::path& root, const fs::path& path) {
  // An empty root has no components and would count as a prefix of every path, so a root that is
  // not absolute is refused.
  if (!root.is_absolute()) return false;
  // Compares whole components, not characters: with root /lib/parts, /lib/parts/a uses up the root
  // and is inside, while /lib/parts2 differs at the second name and is not.
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

bool LeadsInside(const fs::path& root, const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::canonical(link, error);
  // A dangling link fails to resolve and so counts as leading outside.
  return !error && IsInside(root, target);
}

// Removes the name from the open folder when it is a regular file there; the reason why not, or
// nothing.
std::string UnlinkRegularFile(int folder, const std::string& fileName) {
  struct stat status {};
  if (::fstatat(folder, fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::strerror(errno);
  // The status is that of the name itself, so a link is refused here even when it points to a
  // regular file.
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  if (::unlinkat(folder, fileName.c_str(), 0) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

std::string ShownFileName(std::string_view name) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const TDecoded decoded = DecodeUtf8(name, at);
    if (decoded.Valid) {
      shown.append(name.substr(at, decoded.Length));
    } else {
      const auto byte = static_cast<unsigned char>(name[at]);
      shown += "\\x";
      // High half first: byte 0xE9 gives digits 14 and 9, shown as \xE9.
      shown += kHexDigits[byte >> 4];
      shown += kHexDigits[byte & 0xF];
    }
    at += decoded.Length;
  }
  return shown;
}

std::string FileCaption(const TFileData& record) {
  std::string_view name = record.FileName;
  // Cuts by length without looking at the ending, which suits names that passed IsMacroName:
  // "Adder.VLX" becomes "Adder".
  if (record.Kind == TFileData::fkMacro && name.size() >= kMacroExtension.size())
    name.remove_suffix(kMacroExtension.size());
  return ShownFileName(name);
}

std::optional<TCircuitSummary> ReadMacroSummary(std::string_view front, bool cut) {
  TCircuitSummary summary;
  try {
    summary = ReadCircuitSummary(front);
  } catch (const std::exception&) {
    // A file that was read whole and still fails to parse is broken, so there is no second try
    // with the version alone.
    if (!cut) return std::nullopt;
    // The name, datasheet or topic go on beyond the bytes read: the header alone must be right.
    try {
      summary = {};
      summary.Version = ReadCircuitVersion(front);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (!IsListedVersion(summary.Version)) return std::nullopt;
  return summary;
}

std::optional<TCircuitSummary> ReadMacroSummary(const fs::path& file) {
  std::string front;
  try {
    front = ReadFileFront(file, kMacroFrontBytes);
  } catch (const EFileError&) {
    return std::nullopt;
  }
  // A full buffer is taken as cut, so a file of exactly 16384 bytes also gets the version-only
  // fallback.
  return ReadMacroSummary(front, front.size() == kMacroFrontBytes);
}

TFileData MacroRecord(std::string fileName, TCircuitSummary summary) {
  TFileData record;
  record.Kind = TFileData::fkMacro;
  record.FileName = std::move(fileName);
  record.DisplayName = std::move(summary.DisplayName);
  record.Datasheet = std::move(summary.Datasheet);
  // ContextId holds digits even for a macro without a topic, hence "0".
  record.ContextId = summary.Topic.empty() ? "0" : std::move(summary.Topic);
  return record;
}

std::optional<fs::path> FolderInside(const fs::path& root, const fs::path& folder) {
  std::error_code error;
  fs::path resolved = fs::canonical(folder, error);
  // The order matters: after a failed canonical the path is not usable, so the error is tested
  // first.
  if (error || !fs::is_directory(resolved, error) || !IsInside(root, resolved)) return std::nullopt;
  return resolved;
}

std::vector<TFileData> ListPartsFolder(const fs::path& folder, const fs::path& root) {
  const std::optional<fs::path> listed = FolderInside(root, folder);
  if (!listed) return {};
  std::vector<TFileData> entries;
  std::vector<std::string> macroFiles;
  std::error_code error;
  for (fs::directory_iterator it(*listed, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    // Must come before the kind tests below, which follow links and would accept a target outside
    // the root.
    if (it->is_symlink(kindError) && !LeadsInside(root, it->path())) continue;
    std::string name = it->path().filename().native();
    if (it->is_directory(kindError)) {
      TFileData entry;
      entry.FileName = std::move(name);
      // Folders go straight into the result while macro names wait to be sorted, which puts
      // folders first.
      entries.push_back(std::move(entry));
    } else if (it->is_regular_file(kindError) && IsMacroName(name)) {
      macroFiles.push_back(std::move(name));
    }
  }
  // Names that tie (differing only in letter case) keep the order the file system gave.
  std::stable_sort(macroFiles.begin(), macroFiles.end(), NaturalLess);

  for (std::string& name : macroFiles) {
    std::optional<TCircuitSummary> summary = ReadMacroSummary(*listed / name);
    // The name is moved only here, after the path for reading was built from it.
    if (summary) entries.push_back(MacroRecord(std::move(name), std::move(*summary)));
  }
  return entries;
}

void DeleteMacroFile(const fs::path& root, const fs::path& folder, const std::string& fileName) {
  const std::string path = (folder / fileName).string();
  // With these names refused, the name given to unlinkat cannot step out of the opened folder.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find('/') != std::string::npos) {
    throw EFileError(path + ": not a file name");
  }
  const std::optional<fs::path> resolved = FolderInside(root, folder);
  if (!resolved) throw EFileError(path + ": not inside the Parts Centre library");
  // The folder as resolved, and the name within it without following a link: nothing that a
  // link replaced meanwhile is reached.
  const int opened = ::open(resolved->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) throw EFileError(path + ": " + std::strerror(errno));
  // The reason is kept as text so that the descriptor is closed before any throw, and a later
  // change of errno cannot alter it.
  const std::string failure = UnlinkRegularFile(opened, fileName);
  ::close(opened);
  if (!failure.empty()) throw EFileError(path + ": " + failure);
}

}  // namespace velmora
