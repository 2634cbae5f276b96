#pragma once
// The --trace file of a run, headless or windowed: one JSON line per sampled frame.
#include <fstream>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

class TraceFile {
 public:
  // Opens the file the options name (a run without --trace writes none). False after telling
  // the user on stderr. With `lineByLine` each line reaches the file as soon as it is written,
  // so that a program watching a windowed run can read it while the game plays.
  bool Open(const Options& options, bool lineByLine);
  // After frame `frame` has run: its line, when the frame is sampled.
  void AfterFrame(engine::World& world, long frame);
  // False after telling the user on stderr that the file could not be written whole.
  bool Close();

 private:
  std::ofstream out_;
  std::string path_;
  long every_ = 1;
  bool lineByLine_ = false;
};

}  // namespace app
