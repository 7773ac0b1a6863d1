#pragma once

// cStreams.h: ReadInput, WritesStraightThrough and TOutput, the files of velmora-cli.
// A grading script hands the command line its files through pipes as often as by name: "-" is
// standard input or output, and /dev/stdin, /dev/stdout, process substitutions and named pipes
// are read and written as the streams they are. The atomic writer cannot rename over a pipe or
// a terminal, so what goes to one is written straight through.

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "persistence/cFileIO.h"

namespace velmora {

// The whole of a regular file, or of a pipe, terminal or socket ("-" is standard input) until
// it ends; more than kMaxReadSize is refused, as is a folder. Failures throw EFileError.
std::string ReadInput(const std::string& path);

// Whether an output to path goes straight through: "-", or a pipe, terminal or socket.
bool WritesStraightThrough(const std::string& path);

// An output of the command line, opened before anything runs: standard output for "-", a pipe,
// terminal or socket written straight through, or a file replaced as a whole (TAtomicFile).
class TOutput {
 public:
  TOutput(const std::string& path, std::ostream& standardOutput);

  // The stream written straight through; none for a file replaced as a whole.
  std::ostream* Stream() const { return stream_; }
  void Write(std::string_view bytes);
  // Puts a file in place, or sees that the stream took everything; EFileError when not.
  void Commit();

 private:
  std::string path_;
  std::ostream* stream_ = nullptr;
  std::unique_ptr<std::ofstream> pipe_;
  std::optional<TAtomicFile> file_;
};

}  // namespace velmora
