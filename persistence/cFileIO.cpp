#include "persistence/cFileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// Closes a descriptor when it goes.
class TFileHandle {
 public:
  explicit TFileHandle(int fd) : fd_(fd) {}
  ~TFileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  int Get() const { return fd_; }

 private:
  int fd_;
};

// When this program started. A temporary file of a save that is older than that, and that no
// save holds locked, was left by a save that never finished; one that is newer may belong to a
// save elsewhere that takes no lock.
const std::filesystem::file_time_type kStarted = std::filesystem::file_time_type::clock::now();

// Removes the temporary file of an interrupted save: one whose writer lives holds it locked. The
// lock is held while it is removed, so that its writer, should it lock the file only now, sees
// the file gone (CreateTemporaryBeside).
void RemoveUnlocked(const std::filesystem::path& path) {
  const TFileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0 || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;
  ::unlink(path.c_str());
}

// Whether path still names the file open on fd.
bool StillNames(const std::filesystem::path& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".";
}

// Removes what interrupted saves of the target left beside it.
void RemoveLeftovers(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::string suffix = ".tmp";
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
      continue;
    }
    const std::string_view number(name.data() + prefix.size(),
                                  name.size() - prefix.size() - suffix.size());
    if (number.find_first_not_of("0123456789") != std::string_view::npos) continue;
    if (entry.is_regular_file(error) && entry.last_write_time(error) < kStarted) {
      RemoveUnlocked(entry.path());
    }
  }
}

// A new temporary file beside the target, hidden, that no other file was before, locked while it
// is written so that no other save's clean-up takes it.
struct TTemporary {
  std::filesystem::path Path;
  int Fd;
};

TTemporary CreateTemporaryBeside(const std::filesystem::path& target, mode_t mode) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path path =
        target.parent_path() / (TemporaryPrefix(target) + std::to_string(random()) + ".tmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      // Where the file system has no locks, the file is written unlocked, as ever.
      static_cast<void>(::flock(fd, LOCK_EX));
      // A clean-up may have taken the file between its making and its locking: then another.
      if (StillNames(path, fd)) return {std::move(path), fd};
      ::close(fd);
    } else if (errno != EEXIST) {
      Fail(target);
    }
    if (attempt == 100) Fail(target, EEXIST);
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

// A regular file open for reading; anything else is refused at once.
class TRegularFile {
 public:
  // Not blocking: opening a named pipe would wait for a writer.
  explicit TRegularFile(const std::filesystem::path& path)
      : path_(path), handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (handle_.Get() < 0) Fail(path_);
    struct stat status {};
    if (::fstat(handle_.Get(), &status) != 0) Fail(path_);
    if (!S_ISREG(status.st_mode)) throw EFileError(path_.string() + ": not a regular file");
    size_ = static_cast<std::uintmax_t>(status.st_size);
  }

  std::uintmax_t Size() const { return size_; }

  // Up to count bytes from the start; fewer when the file ends before.
  std::string Read(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t read = ::read(handle_.Get(), bytes.data() + got, bytes.size() - got);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) Fail(path_);
      if (read == 0) break;  // the file shrank meanwhile
      got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  const std::filesystem::path& path_;
  TFileHandle handle_;
  std::uintmax_t size_ = 0;
};

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  TRegularFile file(path);
  if (file.Size() > kMaxReadSize) {
    throw EFileError(path.string() + ": larger than the " + std::to_string(kMaxReadSize >> 20) +
                     " MB a file may have");
  }
  return file.Read(static_cast<std::size_t>(file.Size()));
}

std::string ReadFileFront(const std::filesystem::path& path, std::size_t count) {
  TRegularFile file(path);
  return file.Read(static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), count)));
}

TAtomicFile::TAtomicFile(const std::filesystem::path& path)
    : path_(path), target_(FollowLinks(path)) {
  std::optional<struct stat> existing;
  if (struct stat status{}; ::stat(target_.c_str(), &status) == 0) {
    existing = status;
  } else if (errno != ENOENT) {
    Fail(path_);
  }
  if (existing) {
    if (!S_ISREG(existing->st_mode)) throw EFileError(path_.string() + ": not a regular file");
    // A file marked read-only stays so, even for a user whom the system would let write it.
    if (::access(target_.c_str(), W_OK) != 0) Fail(path_);
    if ((existing->st_mode & 0222) == 0) Fail(path_, EACCES);
  }

  const mode_t mode = existing ? existing->st_mode & 07777 : 0666;
  TTemporary temporary = CreateTemporaryBeside(target_, mode);
  temporary_ = std::move(temporary.Path);
  fd_ = temporary.Fd;
  if (existing) {
    // The new file takes the old one's owner, where the user may give it, and its exact mode,
    // which the creation mask may have narrowed.
    if (::fchown(fd_, existing->st_uid, existing->st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), existing->st_gid);
    }
    if (::fchmod(fd_, mode) != 0) Abandon(errno);
  }
}

TAtomicFile::~TAtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void TAtomicFile::Write(std::string_view bytes) {
  if (const int error = WriteAll(fd_, bytes); error != 0) Abandon(error);
}

void TAtomicFile::Commit() {
  if (::fsync(fd_) != 0) Abandon(errno);
  // The lock lasts while any descriptor of the file is open: a copy keeps it from the close,
  // which may report a failure of the writing, to the rename.
  const TFileHandle lock(::dup(fd_));
  if (lock.Get() < 0) Abandon(errno);
  const int closing = ::close(fd_);
  fd_ = -1;
  if (closing != 0) Abandon(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Abandon(errno);
  temporary_.clear();
  SyncFolder(target_.parent_path());
  RemoveLeftovers(target_);
}

void TAtomicFile::Abandon(int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  temporary_.clear();
  Fail(path_, error);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  TAtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace velmora
