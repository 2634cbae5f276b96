#pragma once
// Runs the dashpile executable as a user would, collecting what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr
};

// `prefix` goes before the program (environment settings: "VAR=value").
inline Result RunDashpile(const std::string& args, const std::string& prefix = "") {
  std::string cmd = prefix + " " + std::string(DASHPILE_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testsupport
