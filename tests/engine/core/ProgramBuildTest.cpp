// The build of the running program is the build id the linker wrote into the executable, as
// the binary tools show it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/ProgramBuild.h"

namespace {

// What readelf shows as the executable's build id, or empty when it shows none.
std::string BuildIdShownByReadelf() {
  const std::string cmd = "readelf -n /proc/" + std::to_string(::getpid()) + "/exe 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  pclose(pipe);
  const std::string label = "Build ID: ";
  const size_t at = out.find(label);
  if (at == std::string::npos) return {};
  const size_t from = at + label.size();
  return out.substr(from, out.find_first_of(" \n", from) - from);
}

TEST(ProgramBuild, IsTheLinkersBuildIdOfTheExecutableInHex) {
  const std::string shown = BuildIdShownByReadelf();
  if (shown.empty()) GTEST_SKIP() << "readelf shows no build id here";
  EXPECT_EQ(engine::ProgramBuild(), shown);
  EXPECT_EQ(&engine::ProgramBuild(), &engine::ProgramBuild());  // read once
}

}  // namespace
