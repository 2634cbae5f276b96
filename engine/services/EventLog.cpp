/*
 * Appends each event as one JSON line, stamped with UTC time, to a file that is opened at the
 * first write. A failed open or write sets a flag that ends further attempts, so the complaint is
 * logged once and later events skip the file.
 */
#include "engine/services/EventLog.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/store/SaveFolderSync.h"

namespace engine {

namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

EventLog::EventLog(std::filesystem::path path) : path_(std::move(path)) {}

bool EventLog::Open() {
  if (out_.is_open()) return true;
  if (failed_ || path_.empty()) return false;
  // No folder is made: the log goes beside the save, whose folder the store made, or where the
  // player named it.
  out_.open(path_, std::ios::app);
  if (!out_) {
    failed_ = true;
    LogLine("events: cannot write ", Quote(path_.string()), "; events are only logged this session");
    return false;
  }
  return true;
}

void EventLog::Write(const nlohmann::json& event) {
  if (!Open()) return;
  nlohmann::json line = {{"time", UtcNow()}};
  line.update(event);
  // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  out_.flush();
  if (!out_) {
    failed_ = true;
    // Closing makes is_open() false; otherwise Open() would return true before it tests failed_.
    out_.close();
    LogLine("events: writing ", path_.string(), " failed; events are only logged from now on");
    return;
  }
  SyncSaveFolder();
  ++written_;
}

}  // namespace engine
