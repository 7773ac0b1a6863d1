// velmora-peak-memory OUT COMMAND [ARG...]: runs the command and writes the most memory it held
// resident, in kilobytes, to the file OUT; exits as the command did.
//
// A test cannot take that figure from a child of its own: the kernel counts the memory a process
// inherits through fork and exec toward its peak, so a child of a large test process peaks at
// least as high as the test. This program is small, and its child's figure is the command's own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "persistence/cFileIO.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: velmora-peak-memory OUT COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 127;
  velmora::WriteFileAtomically(argv[1], std::to_string(usage.ru_maxrss) + "\n");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
