#pragma once

// File input and output for every file the system reads or writes: whole files read into memory,
// and the one atomic writer through which circuits, templates, memory maps and the command line's
// outputs are saved.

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

std::string ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's contents as a whole or not at all. A symbolic link is followed and the file
// it names is replaced, so the link stays. A target the user may not write, or one that is not a
// regular file, is refused. The bytes go to a new hidden temporary file beside the target, made
// with the target's permissions, and are flushed to the disk before the temporary file is renamed
// over the target; a failure at any point removes the temporary file and leaves the target as it
// was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velmora
