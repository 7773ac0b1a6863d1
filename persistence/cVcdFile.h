#pragma once

// cVcdFile.h: TVcdWriter, the value change dump that GTKWave opens.
// One variable for each traced signal, one time unit for each step, written to its file as the
// run goes. velmora-cli's --vcd and the Logic History's export both write through it.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "persistence/cFileIO.h"

namespace velmora {

struct TVcdVariable {
  std::string Name;  // UTF-8, as shown to the user; made safe for the dump
  int Width = 1;     // bits
};

class TVcdWriter {
 public:
  // Opens the file, before anything runs: a path that cannot be written fails here, with
  // EFileError. program names the writer in the dump's header.
  TVcdWriter(const std::filesystem::path& path, const std::string& program,
             const std::string& scope, const std::vector<TVcdVariable>& variables);
  // The same into a stream that cannot be replaced as a whole (a pipe, standard output), written
  // to as the run goes.
  TVcdWriter(std::ostream& out, const std::string& program, const std::string& scope,
             const std::vector<TVcdVariable>& variables);
  // The bits of every variable at the step, most significant first; only changes are written.
  void Record(long step, const std::vector<std::string>& bits);
  // Writes what is left and puts the file in place; a stream is only flushed.
  void Finish();

 private:
  void Declare(const std::string& program, const std::string& scope,
               const std::vector<TVcdVariable>& variables);
  void Flush();

  std::optional<TAtomicFile> file_;
  std::ostream* out_ = nullptr;
  std::vector<std::string> ids_;
  std::vector<std::string> last_;
  std::string pending_;
};

// A name as a dump's scope or variable may bear it, which GTKWave reads: letters, digits and '_'
// of ASCII; every other character, one beyond ASCII, '$' and white space included, becomes '_'.
// The writer gives a variable's name as it was in a comment after it.
std::string VcdName(const std::string& utf8);

}  // namespace velmora
