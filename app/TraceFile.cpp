/*
 * Writes JSON lines to the trace file while a run plays; without a trace path the stream stays
 * closed and every call does nothing.
 */
#include "app/TraceFile.h"

#include <iostream>

#include "engine/core/Trace.h"

namespace app {

bool TraceFile::Open(const Options& options, bool lineByLine) {
  if (options.trace.empty()) return true;
  path_ = options.trace;
  every_ = options.traceEvery;
  lineByLine_ = lineByLine;
  out_.open(path_, std::ios::trunc);
  if (!out_) {
    std::cerr << "dashpile: cannot write the trace file '" << path_ << "'\n";
    return false;
  }
  return true;
}

void TraceFile::AfterFrame(engine::World& world, long frame) {
  // Frame 0 is always sampled: with a step of 10 the lines are for frames 0, 10, 20. The step must
  // not be zero.
  if (!out_.is_open() || frame % every_ != 0) return;
  out_ << engine::TraceLine(world).dump() << "\n";
  if (lineByLine_) out_.flush();
}

bool TraceFile::Close() {
  if (!out_.is_open()) return true;
  // Flushing before the check brings out write errors still hidden in the buffer.
  out_.flush();
  const bool ok = bool(out_);
  out_.close();
  if (!ok) std::cerr << "dashpile: writing the trace file '" << path_ << "' failed\n";
  return ok;
}

}  // namespace app
