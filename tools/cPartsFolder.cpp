#include "tools/cPartsFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Enough for the front of any file the system writes (a header and three short texts).
constexpr std::size_t kFrontBytes = 4096;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<std::string> ReadFirstBytes(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<TCircuitSummary> SummaryOf(std::string_view bytes) {
  try {
    TCircuitSummary summary = ReadCircuitSummary(bytes);
    const int version = summary.Version;
    if (version != 0 && version != 20 && version != 30 && version != kCircuitFileVersion)
      return std::nullopt;
    return summary;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool IsMacroFile(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && Lower(entry.path().extension().string()) == ".vlx";
}

}  // namespace

std::optional<TCircuitSummary> ReadMacroSummary(const fs::path& file) {
  const std::optional<std::string> front = ReadFirstBytes(file, kFrontBytes);
  if (!front) return std::nullopt;
  std::optional<TCircuitSummary> summary = SummaryOf(*front);
  if (!summary && front->size() == kFrontBytes) {
    // A front longer than the first bytes: read the file as a whole, still only up to the macro.
    try {
      summary = SummaryOf(ReadFileBytes(file));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return summary;
}

std::vector<TFileData> ListPartsFolder(const fs::path& folder) {
  std::vector<TFileData> folders;
  std::vector<fs::path> macroFiles;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      TFileData entry;
      entry.FileName = it->path().filename().string();
      entry.DisplayName = entry.FileName;
      folders.push_back(std::move(entry));
    } else if (IsMacroFile(*it)) {
      macroFiles.push_back(it->path());
    }
  }
  std::sort(macroFiles.begin(), macroFiles.end(), [](const fs::path& a, const fs::path& b) {
    return Lower(a.filename().string()) < Lower(b.filename().string());
  });

  std::vector<TFileData> entries = std::move(folders);
  for (const fs::path& file : macroFiles) {
    std::optional<TCircuitSummary> summary = ReadMacroSummary(file);
    if (!summary) continue;
    TFileData entry;
    entry.Kind = TFileData::fkMacro;
    entry.FileName = file.filename().string();
    entry.DisplayName = summary->DisplayName.empty()
                            ? entry.FileName.substr(0, entry.FileName.size() - 4)
                            : summary->DisplayName;
    entry.Datasheet = std::move(summary->Datasheet);
    entry.ContextId = summary->Topic.empty() ? "0" : std::move(summary->Topic);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace velmora
