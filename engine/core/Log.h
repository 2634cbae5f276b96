#pragma once
// The engine's debug log: plain lines on stderr. Tests capture the lines with LogCapture.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (no trailing newline needed).
void Log(std::string_view line);

// Log(a, b, c) streams its arguments into one line.
template <class... Args>
void LogLine(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  Log(out.str());
}

// While alive, every logged line is also kept in `lines` (and still reaches stderr unless
// `quiet`). Captures nest; the innermost one sees the lines.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;

 private:
  friend void Log(std::string_view line);
  std::vector<std::string> lines_;
  bool quiet_;
  LogCapture* outer_;
};

}  // namespace engine
