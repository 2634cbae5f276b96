#pragma once
// The engine's debug log: plain lines on stderr, each after the number of the frame it was
// written in ("[frame 120] ..."; the frame loop keeps the number). Tests capture the lines,
// without the number, with LogCapture.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (no trailing newline needed).
void Log(std::string_view line);

// The frame that lines are written in from now on: the frame running, or the next one between
// frames. Below 0 (before any frame loop runs), lines go out without a number.
void SetLogFrame(long frame);
// What reaches stderr for `line` written in `frame`.
std::string LogText(long frame, std::string_view line);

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
  // The frame each of Lines() was written in.
  const std::vector<long>& Frames() const { return frames_; }
  bool Contains(std::string_view text) const;

 private:
  friend void Log(std::string_view line);
  std::vector<std::string> lines_;
  std::vector<long> frames_;
  bool quiet_;
  LogCapture* outer_;
};

}  // namespace engine
