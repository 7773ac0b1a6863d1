#pragma once

// ShellSupport.h: Shell and Quoted, velmora-cli run as a program of its own, as a grading script
// runs it: through a shell, with pipes and redirections.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velmora {

struct TShellRun {
  int Exit;
  std::string Out;
};

// What a bash script prints on its standard output, and how it exits.
inline TShellRun Shell(const std::string& script) {
  const std::string command = "bash -c " + [&script] {
    std::string quoted = "'";
    for (char c : script)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }();
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A path as one word of a script.
inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace velmora
