/*
 * Gathers the rows' recorded samples into a dump in two passes: the first names the variables and
 * finds the longest record, the second writes one set of bits per step.
 */
#include "tools/cHistoryExport.h"

#include <algorithm>

#include "circuit/cDevice.h"
#include "persistence/cVcdFile.h"

namespace velmora {

void WriteHistoryVcd(const std::filesystem::path& path, const std::string& scope,
                     const std::vector<THistoryRow>& rows) {
  std::vector<TVcdVariable> variables;
  std::size_t samples = 0;
  for (const THistoryRow& row : rows) {
    variables.push_back({row.DumpName, 1});
    samples = std::max(samples, row.Device->History.size());
  }
  TVcdWriter vcd(path, "Velmora", scope, variables);
  // A row whose record is shorter keeps its last value.
  std::vector<std::string> bits(rows.size());
  for (std::size_t step = 1; step <= samples; ++step) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& history = rows[i].Device->History;
      // Step 1 reads character 0. With records of 3 and 5 samples, steps 4 and 5 repeat the
      // shorter one's third.
      if (step <= history.size()) bits[i] = history.substr(step - 1, 1);
    }
    vcd.Record(static_cast<long>(step), bits);
  }
  vcd.Finish();
}

}  // namespace velmora
