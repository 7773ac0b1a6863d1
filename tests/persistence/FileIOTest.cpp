/*
 * Runs the atomic save and the file readers against a real file system, using POSIX calls to
 * provoke failures, odd file types, locks and a killed writer. Saves are judged by what is left
 * behind: the target's bytes and mode, and the entries in its folder. New contents first go to a
 * temporary file beside the target, whose name starts with a dot and ends in a number and .tmp.
 * Saves that succeed also clear away old temporary files of the same target that nobody holds
 * locked.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "persistence/cFileIO.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, so that entries can be counted.
class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("velmora-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Deleting entries needs write and search rights on the folder, so the owner's rights are put
    // back first.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  // The text of the error the save gives, or nothing when it succeeds.
  static std::string SaveError(const fs::path& path, const std::string& bytes) {
    // Only EFileError becomes text; any other exception escapes and fails the test.
    try {
      WriteFileAtomically(path, bytes);
      return {};
    } catch (const EFileError& e) {
      return e.what();
    }
  }
  static mode_t ModeOf(const fs::path& path) {
    // lstat looks at a link itself instead of following it. The mask drops the file type and keeps
    // the permission, set-id and sticky bits.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
  }
  int EntriesInFolder() const {
    // The iterator also lists names that start with a dot, so a forgotten temporary file raises
    // the count. It does not descend into subfolders.
    return static_cast<int>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(AtomicSave, AFailedWriteLeavesThePreviousFileAsItWas) {
  const fs::path target = folder_ / "circuit.vlx";
  const std::string previous = "the previous contents";
  WriteFileAtomically(target, previous);
  ASSERT_EQ(ReadFileBytes(target), previous);

  // Limit the size of files this process may write, so that the save fails part-way.
  std::signal(SIGXFSZ, SIG_IGN);
  // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit fails
  // with an error that the save can report.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, since a process may raise that again up to the hard limit
  // without special rights. The save fails after at most 64 of its 4096 bytes.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string error = SaveError(target, std::string(4096, 'x'));
  // Restored before the checks, because the limit holds for every file this process writes,
  // including a log of the test output.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(target), previous);
  EXPECT_EQ(EntriesInFolder(), 1);  // no leftovers
}

TEST_F(AtomicSave, MissingPlacesAreReportedWithTheSystemsReason) {
  // The save does not create missing parent folders.
  EXPECT_NE(
      SaveError(folder_ / "no such folder" / "x.vlx", "data").find("No such file or directory"),
      std::string::npos);
  EXPECT_THROW(ReadFileBytes(folder_ / "absent.vlx"), EFileError);
}

TEST_F(AtomicSave, TheReplacedFileKeepsItsPermissions) {
  for (mode_t mode : {0600, 0640, 0644, 0755}) {
    const fs::path target = folder_ / ("mode " + std::to_string(mode) + ".vlx");
    WriteFileAtomically(target, "old");
    // Set by chmod, because the creation mask could take bits away from a mode given at creation.
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    WriteFileAtomically(target, "new");
    EXPECT_EQ(ModeOf(target), mode);
    EXPECT_EQ(ReadFileBytes(target), "new");
  }
  // A new file takes what the creation mask leaves of read and write for everyone.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  WriteFileAtomically(folder_ / "new.vlx", "new");
  EXPECT_EQ(ModeOf(folder_ / "new.vlx"), 0666 & ~mask);
}

TEST_F(AtomicSave, AReadOnlyFileIsRefusedAndKept) {
  // Renaming over a file needs write permission on the folder, not on the file, so the mode 0444
  // alone would not stop a replacement; the save has to refuse by itself.
  const fs::path target = folder_ / "kept.vlx";
  WriteFileAtomically(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_NE(SaveError(target, "new").find("Permission denied"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(ModeOf(target), 0444);
  EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(AtomicSave, ALinkIsFollowedAndStays) {
  fs::create_directories(folder_ / "real");
  const fs::path target = folder_ / "real" / "circuit.vlx";
  WriteFileAtomically(target, "old");
  // A relative link counts from the folder that holds the link, not from the working directory. A
  // rename onto the link's own name would turn it into a plain file and leave the target old.
  for (const fs::path& to : {fs::path("real/circuit.vlx"), target}) {  // relative and absolute
    const fs::path link = folder_ / "link.vlx";
    // Removes the link of the previous round, not its target; creating a link fails when the name
    // is taken.
    fs::remove(link);
    fs::create_symlink(to, link);
    WriteFileAtomically(link, "through " + to.string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), "through " + to.string());
  }
}

TEST_F(AtomicSave, OnlyRegularFilesAreReplaced) {
  // Opening a pipe for writing can wait for a reader without end, and a rename would put a plain
  // file in its place.
  const fs::path fifo = folder_ / "pipe.vlx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_NE(SaveError(fifo, "data").find("not a regular file"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(fifo));
  fs::create_directory(folder_ / "folder.vlx");
  EXPECT_NE(SaveError(folder_ / "folder.vlx", "data").find("not a regular file"),
            std::string::npos);
  // The pipe and the folder alone: the refused saves left no temporary file.
  EXPECT_EQ(EntriesInFolder(), 2);
}

TEST_F(AtomicSave, AWriterKilledMidWriteLeavesTheOldFile) {
  const fs::path target = folder_ / "circuit.vlx";
  WriteFileAtomically(target, "old");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // 512 MiB keep the child busy long enough to be caught halfway. It leaves by _exit, so that it
    // does not run the exit handlers inherited from the test program.
    WriteFileAtomically(target, std::string(std::size_t{1} << 29, 'x'));
    ::_exit(0);
  }
  // Wait until the new contents are on their way, then stop the writer dead.
  bool writing = false;
  // Gives up after 2000 rounds of 5 ms, about ten seconds.
  for (int i = 0; i < 2000 && !writing; ++i) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      std::error_code error;
      if (entry.path().extension() == ".tmp" && fs::file_size(entry.path(), error) > 0) {
        writing = true;
      }
    }
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  // Checked only after the child is killed and reaped, so that a failure here leaves no process
  // behind.
  ASSERT_TRUE(writing);
  // Shows that the signal ended the writer; had it finished first, the old contents would prove
  // nothing.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFileBytes(target), "old");
}

TEST_F(AtomicSave, LeftoversOfInterruptedSavesGoWithTheNextSave) {
  const fs::path target = folder_ / "circuit.vlx";
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct TLeftover {
    const char* Name;
    bool Old;
    bool Removed;
  };
  // A file goes only if it is old and its name is a dot, the target's name, a number and .tmp. The
  // last three rows each break one part of that name.
  const TLeftover leftovers[] = {
      {".circuit.vlx.123.tmp", true, true},
      {".circuit.vlx.456.tmp", false, false},  // perhaps a save still under way elsewhere
      {".other.vlx.123.tmp", true, false},
      {".circuit.vlx.notes.tmp", true, false},
      {"circuit.vlx.123.tmp", true, false},
  };
  for (const TLeftover& leftover : leftovers) {
    WriteFileAtomically(folder_ / leftover.Name, "partial");
    // The time is set after the write, which would otherwise make the file new again.
    if (leftover.Old) fs::last_write_time(folder_ / leftover.Name, hourAgo);
  }
  EXPECT_FALSE(SaveError(folder_ / "no such folder" / "circuit.vlx", "new").empty());
  EXPECT_TRUE(fs::exists(folder_ / leftovers[0].Name));  // a failed save removes nothing
  WriteFileAtomically(target, "new");
  for (const TLeftover& leftover : leftovers)
    EXPECT_EQ(fs::exists(folder_ / leftover.Name), !leftover.Removed) << leftover.Name;
}

// A save of the same path under way in another program holds its temporary file locked,
// however long ago it began: the clean-up takes only what no save holds.
TEST_F(AtomicSave, TheCleanUpLeavesATemporaryFileThatASaveHoldsLocked) {
  const fs::path target = folder_ / "report.xml";
  const fs::path live = folder_ / ".report.xml.111.tmp";
  const fs::path leftover = folder_ / ".report.xml.222.tmp";
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Both files get the same age and the same form of name, so the lock is the only difference
  // between them.
  for (const fs::path& path : {live, leftover}) {
    WriteFileAtomically(path, "partial");
    fs::last_write_time(path, hourAgo);
  }
  const int writer = ::open(live.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // A flock lock belongs to the open file, not to the process, so it also holds against a
  // descriptor that the save opens itself. One process can thus play both programs.
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  WriteFileAtomically(target, "whole");
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(leftover));
  // Once its writer is gone, it is a leftover like any other.
  ::close(writer);
  // Closing the descriptor released the lock, so this second save may remove the file.
  WriteFileAtomically(target, "again");
  EXPECT_FALSE(fs::exists(live));
  EXPECT_EQ(ReadFileBytes(target), "again");
}

TEST_F(AtomicSave, OnlyRegularFilesOfAReasonableSizeAreRead) {
  const fs::path fifo = folder_ / "pipe.vlx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::function<std::string(const fs::path&)> readers[] = {
      [](const fs::path& path) { return ReadFileBytes(path); },
      [](const fs::path& path) { return ReadFileFront(path, 16); },
  };
  for (const auto& read : readers) {
    // Each would trap a plain read: a pipe without a writer can block on opening, and /dev/zero
    // has no end.
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), folder_}) {
      try {
        read(path);
        ADD_FAILURE() << path;
      } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
      }
    }
  }
  // A sparse file: its size is refused before anything is read; its front is read all the same.
  const fs::path huge = folder_ / "huge.vlx";
  WriteFileAtomically(huge, "");
  // One byte above the limit. Growing the file this way writes no data, so the test stays quick.
  fs::resize_file(huge, kMaxReadSize + 1);
  EXPECT_THROW(ReadFileBytes(huge), EFileError);
  EXPECT_EQ(ReadFileFront(huge, 16), std::string(16, '\0'));
  fs::resize_file(huge, 5);
  EXPECT_EQ(ReadFileBytes(huge), std::string(5, '\0'));
  // The length asked for is an upper bound: a file of 5 bytes gives 5, without an error or
  // padding.
  EXPECT_EQ(ReadFileFront(huge, 16), std::string(5, '\0'));
}

}  // namespace
}  // namespace velmora
