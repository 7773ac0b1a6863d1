#pragma once

// cHistoryExport.h: WriteHistoryVcd, the Logic History's rows as a value change dump.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/cHistoryTraces.h"

namespace velmora {

// One one-bit variable per row, named by its dump name, and one time unit per sample, the first
// sample at time 1 as velmora-cli numbers its steps. The whole record of each row is written,
// not only the part on screen. Throws EFileError when the file cannot be written.
void WriteHistoryVcd(const std::filesystem::path& path, const std::string& scope,
                     const std::vector<THistoryRow>& rows);

}  // namespace velmora
