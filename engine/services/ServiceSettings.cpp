/*
 * Ad settings are built up in layers: the defaults of AdInstallation, then the settings file, then
 * the environment, where a later layer replaces just the fields it has a usable value for. One
 * table ties each file name and environment variable to its field, and both passes walk it.
 * Trouble with the file or a value is logged and leaves the earlier value standing, so the caller
 * gets a complete result either way. The path helpers place the settings file and event log beside
 * the store and turn an empty store path into an empty path.
 */
#include "engine/services/ServiceSettings.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Quote.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Tested once getline holds the whole line, so this bounds what is parsed, not what is read.
constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxLines = 1000;
// Four keys and a few comments; anything near this is not a settings file.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Dropping "\r" as well lets a file with Windows line ends work: its lines reach here with the
// "\r" still on them.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

struct SettingName {
  const char* file;
  const char* env;
  std::string AdInstallation::*field;
};

constexpr SettingName kSettings[] = {
    {"ads.sdkKey", "DASHPILE_ADS_SDK_KEY", &AdInstallation::sdkKey},
    {"ads.interstitialUnit", "DASHPILE_ADS_INTERSTITIAL_UNIT", &AdInstallation::interstitialUnit},
    {"ads.rewardedUnit", "DASHPILE_ADS_REWARDED_UNIT", &AdInstallation::rewardedUnit},
    {"ads.bannerUnit", "DASHPILE_ADS_BANNER_UNIT", &AdInstallation::bannerUnit},
};

// The bytes are taken as unsigned so that UTF-8 text (0x80 and up) passes; as negative chars they
// would fall below 0x20. An empty string passes too, so callers test for that themselves.
bool Printable(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Whether the settings file is one to read; says why not (once) when it is there but is not.
// A FIFO would block the start, a device like /dev/zero would be read without end.
bool Readable(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // Comes before the test of ec because a missing file may set ec as well, and having no settings
  // file is normal and not worth a log line.
  if (status.type() == fs::file_type::not_found) return false;  // the defaults stand
  const std::string name = Quote(file.string());
  if (ec) {
    LogLine("services: cannot read ", name, ": ", ec.message(), "; ad settings from the ",
            "environment only");
    return false;
  }
  if (!fs::is_regular_file(status)) {
    LogLine("services: ", name, " is not a regular file; skipped, ad settings from the ",
            "environment only");
    return false;
  }
  // When the size cannot be had the file still counts as readable, and opening it in ReadFile
  // decides.
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) {
    LogLine("services: ", name, " holds ", size, " bytes, more than the ", kMaxFileBytes,
            " a settings file may; skipped, ad settings from the environment only");
    return false;
  }
  return true;
}

void ReadFile(const fs::path& file, AdInstallation& out) {
  if (!Readable(file)) return;
  std::ifstream in(file);
  if (!in) {
    LogLine("services: cannot read ", Quote(file.string()), "; ad settings from the ",
            "environment only");
    return;
  }
  std::string line;
  for (size_t number = 1; std::getline(in, line); ++number) {
    const std::string where = Quote(file.string()) + ":" + std::to_string(number);
    if (number > kMaxLines) {
      LogLine("services: ", where, ": more than ", kMaxLines, " lines; the rest is ignored");
      return;
    }
    if (line.size() > kMaxLine) {
      LogLine("services: ", where, ": line longer than ", kMaxLine, " bytes; skipped");
      continue;
    }
    // A "#" anywhere ends the line, so a value cannot contain one. Without a "#", find gives npos
    // and substr keeps the whole line.
    const std::string text = Trim(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
      // The line is not quoted back: it may hold the key.
      LogLine("services: ", where, ": expected name = value; skipped");
      continue;
    }
    // The split is at the first "=", so "ads.sdkKey = a=b" gives the value "a=b".
    const std::string name = Trim(std::string_view(text).substr(0, eq));
    const std::string value = Trim(std::string_view(text).substr(eq + 1));
    const SettingName* setting = nullptr;
    for (const SettingName& s : kSettings)
      if (name == s.file) setting = &s;
    if (!setting) {
      LogLine("services: ", where, ": unknown setting (known: ads.sdkKey, ads.interstitialUnit, ",
              "ads.rewardedUnit, ads.bannerUnit); skipped");
      continue;
    }
    // The value itself is never quoted back: it may be the key.
    if (value.empty() || !Printable(value)) {
      LogLine("services: ", where, ": ", name, " needs a printable value; skipped");
      continue;
    }
    // When a name occurs twice, the last good line wins.
    out.*(setting->field) = value;
  }
}

}  // namespace

// A bare file name has an empty parent, so "save.db" gives the relative path "services.conf".
fs::path SettingsPathFor(const fs::path& storePath) {
  return storePath.empty() ? fs::path() : storePath.parent_path() / "services.conf";
}

fs::path EventLogPathFor(const fs::path& storePath) {
  return storePath.empty() ? fs::path() : storePath.parent_path() / "events.jsonl";
}

AdInstallation ReadAdInstallation(const fs::path& file,
                                  const std::function<const char*(const char*)>& getenv) {
  AdInstallation out;
  if (!file.empty()) ReadFile(file, out);
  for (const SettingName& s : kSettings) {
    const char* value = getenv(s.env);
    // A variable set to nothing counts as unset and cannot blank out a value from the file.
    if (!value || !*value) continue;
    if (!Printable(value)) {
      LogLine("services: ", s.env, " needs a printable value; ignored");
      continue;
    }
    out.*(s.field) = value;
  }
  return out;
}

const char* AdFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Fill:
      return "fill";
    case AdFill::NoFill:
      return "nofill";
    case AdFill::Offline:
      return "offline";
    case AdFill::Slow:
      return "slow";
  }
  // Reached just for a number cast to AdFill that is none of its names.
  return "fill";
}

}  // namespace engine
