#pragma once
// The desktop's record of analytics and social events: one JSON object a line, appended to a
// file (beside the save store unless the run names another). Every event also makes one plain
// log line. A file that cannot be written is said once; the events still reach the log.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

class EventLog {
 public:
  explicit EventLog(std::filesystem::path path);
  // Appends `event` with a "time" (UTC, ISO 8601) in front of its own fields.
  void Write(const nlohmann::json& event);
  const std::filesystem::path& Path() const { return path_; }
  long Written() const { return written_; }

 private:
  bool Open();
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
  long written_ = 0;
};

}  // namespace engine
