#pragma once

// cFileIO.h: ReadFileBytes, ReadFileFront, TAtomicFile and EFileError.
// File input and output for every file the system reads or writes: whole files (or their first
// bytes) read into memory, and the one atomic writer through which circuits, templates, memory maps
// and the command line's outputs are saved.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// A file could not be opened, read or written; the message carries the operating system's reason.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest file read: far above any circuit, template or memory map the system writes (a
// circuit of 70,000 objects takes under a megabyte), and small enough to hold in memory.
inline constexpr std::uintmax_t kMaxReadSize = std::uintmax_t{256} << 20;

// The whole contents of a regular file; anything else (a folder, a device, a pipe), or a file
// larger than kMaxReadSize, is refused at once.
std::string ReadFileBytes(const std::filesystem::path& path);
// At most the first count bytes of a regular file, whatever its size; anything else is refused as
// ReadFileBytes refuses it.
std::string ReadFileFront(const std::filesystem::path& path, std::size_t count);

// A file written as a whole or not at all, as WriteFileAtomically below describes: opening it
// makes the temporary file, Write adds to it, Commit puts it in the target's place. One that is
// destroyed uncommitted, or whose writing failed, leaves the target as it was. Every failure
// throws EFileError with the system's reason.
class TAtomicFile {
 public:
  explicit TAtomicFile(const std::filesystem::path& path);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Abandon(int error);

  std::filesystem::path path_;    // as the caller named it, for messages
  std::filesystem::path target_;  // the file it names, links followed
  std::filesystem::path temporary_;
  int fd_ = -1;
};

// Replaces the file's contents as a whole or not at all. A symbolic link is followed and the file
// it names is replaced, so the link stays. A target the user may not write, or one that is not a
// regular file, is refused. The bytes go to a new temporary file beside the target, hidden and
// named after it (".NAME.NUMBER.tmp"), made with the target's permissions, and are flushed to the
// disk before the temporary file is renamed over the target; a failure at any point removes the
// temporary file and leaves the target as it was. The temporary file is locked (flock) while it
// is written; a successful save also removes the temporary files of the same target that
// interrupted saves left before this program started, those that no save holds locked, so that
// saves of one path at once by several programs never take each other's.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velmora
