#pragma once

// cVcd.h: TVcdWriter, the value change dump.
// The value change dump of a run, which GTKWave opens: one variable for each signal, one time
// unit for each step, written to its file as the run goes.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cSignals.h"
#include "persistence/cFileIO.h"

namespace velmora {

class TVcdWriter {
 public:
  // Opens the file, before anything runs: a path that cannot be written fails here, with
  // EFileError.
  TVcdWriter(const std::filesystem::path& path, const std::string& scope,
             const std::vector<TSignal>& signals);
  void Record(long step, const std::vector<TSignal>& signals);
  // Writes what is left and puts the file in place.
  void Finish();

 private:
  void Flush();

  TAtomicFile file_;
  std::vector<std::string> ids_;
  std::vector<std::string> last_;
  std::string pending_;
};

// A name as a dump's scope or variable may bear it: letters, digits and '_' of ASCII, and any
// character beyond ASCII; everything else, '$' and white space included, becomes '_'.
std::string VcdName(const std::string& name);

}  // namespace velmora
