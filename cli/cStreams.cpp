/*
 * Opens the command line's inputs and outputs, asking stat whether a path is a stream or something
 * to treat as a file. A stream is read in chunks until it ends, while other input goes to
 * ReadFileBytes. TOutput makes the same choice once, in its constructor, and from then on has
 * either stream_ or file_ set; Write and Commit branch on file_. Commit has to follow the last
 * Write, since only it puts a file in place or reports a stream that failed.
 */
#include "cli/cStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

// The default argument reads errno at the moment of the call, so nothing that may change errno can
// come between the failed call and Fail.
[[noreturn]] void Fail(const std::string& path, int error = errno) {
  throw EFileError(path + ": " + std::strerror(error));
}

bool IsStream(mode_t mode) {
  return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode);
}

// All a stream gives until it ends, within the cap of a file.
std::string ReadStream(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path);
  std::string bytes;
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    const std::size_t at = bytes.size();
    // Makes room for a full chunk and cuts back to what arrived: with 100 bytes held and 10 read,
    // the size goes to 65636 and then to 110.
    bytes.resize(at + kChunk);
    const ssize_t got = ::read(fd, bytes.data() + at, kChunk);
    if (got < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (got < 0) {
      // Saved first because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      Fail(path, error);
    }
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
    // Tested after each read, so at most one chunk beyond the cap is ever held.
    if (bytes.size() > kMaxReadSize) {
      ::close(fd);
      throw EFileError(path + ": more than the " + std::to_string(kMaxReadSize >> 20) +
                       " MB a file may have");
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string ReadInput(const std::string& path) {
  // Standard input redirected from a regular file is no stream to stat, so it takes the
  // ReadFileBytes path.
  const std::string name = path == "-" ? "/dev/stdin" : path;
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0 && IsStream(status.st_mode)) return ReadStream(name);
  return ReadFileBytes(name);
}

bool WritesStraightThrough(const std::string& path) {
  struct stat status {};
  return path == "-" || (::stat(path.c_str(), &status) == 0 && IsStream(status.st_mode));
}

TOutput::TOutput(const std::string& path, std::ostream& standardOutput) : path_(path) {
  if (path == "-") {
    stream_ = &standardOutput;
  } else if (WritesStraightThrough(path)) {
    pipe_ = std::make_unique<std::ofstream>(path, std::ios::binary);
    if (!*pipe_) Fail(path);
    stream_ = pipe_.get();
  } else {
    file_.emplace(path);
  }
}

void TOutput::Write(std::string_view bytes) {
  if (file_) {
    file_->Write(bytes);
  } else {
    stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

void TOutput::Commit() {
  if (file_) {
    file_->Commit();
    return;
  }
  // Cleared so that an error left by some earlier call is not blamed on this stream. A stream
  // already bad from an earlier Write fails here too, perhaps with errno still 0, which gets the
  // general message.
  errno = 0;
  if (!stream_->flush()) {
    if (errno != 0) Fail(path_);
    throw EFileError(path_ + ": could not be written");
  }
}

}  // namespace velmora
