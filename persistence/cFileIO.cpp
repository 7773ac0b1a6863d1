#include "persistence/cFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

namespace velmora {

namespace {

std::string OsReason(const std::filesystem::path& path, int error = errno) {
  return path.string() + ": " + std::strerror(error);
}

[[noreturn]] void Fail(const std::filesystem::path& path, int error = errno) {
  throw EFileError(OsReason(path, error));
}

// The file a path names once every symbolic link on the way is followed; the path itself when it
// is not a link or names nothing yet.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  for (int hops = 0;; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    if (hops == kMaxLinks) Fail(path, ELOOP);
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) Fail(path, error.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
}

// Closes a descriptor when it goes, unless it was closed on purpose before.
class TFileHandle {
 public:
  explicit TFileHandle(int fd) : fd_(fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  int Get() const { return fd_; }
  // The error of closing, or 0.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// A new temporary file beside the target, hidden, that no other file was before.
struct TTemporary {
  std::filesystem::path Path;
  int Fd;
};

TTemporary CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path path = target.parent_path() / ("." + target.filename().string() + "." +
                                                         std::to_string(random()) + ".tmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return {std::move(path), fd};
    if (errno != EEXIST || attempt == 100) Fail(target);
  }
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Makes a rename in the folder last through a power failure; file systems that cannot say so
// are left alone.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (file == nullptr) Fail(path);
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) Fail(path);
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path target = FollowLinks(path);

  std::optional<struct stat> existing;
  if (struct stat status{}; ::stat(target.c_str(), &status) == 0) {
    existing = status;
  } else if (errno != ENOENT) {
    Fail(path);
  }
  if (existing) {
    if (!S_ISREG(existing->st_mode)) throw EFileError(path.string() + ": not a regular file");
    // A file marked read-only stays so, even for a user whom the system would let write it.
    if (::access(target.c_str(), W_OK) != 0) Fail(path);
    if ((existing->st_mode & 0222) == 0) Fail(path, EACCES);
  }

  const mode_t mode = existing ? existing->st_mode & 07777 : 0666;
  TTemporary temporary = CreateTemporaryBeside(target, mode);
  TFileHandle file(temporary.Fd);
  int error = 0;
  if (existing) {
    // The new file takes the old one's owner, where the user may give it, and its exact mode,
    // which the creation mask may have narrowed.
    if (::fchown(file.Get(), existing->st_uid, existing->st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(file.Get(), static_cast<uid_t>(-1), existing->st_gid);
    }
    if (::fchmod(file.Get(), mode) != 0) error = errno;
  }
  if (error == 0) error = WriteAll(file.Get(), bytes);
  if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
  if (const int closing = file.Close(); error == 0) error = closing;
  if (error == 0 && ::rename(temporary.Path.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.Path.c_str());
    Fail(path, error);
  }
  SyncFolder(target.parent_path());
}

}  // namespace velmora
