#pragma once
// Sets (or, given null, unsets) an environment variable while it lives, for the code and the
// runs a test starts, and puts the old value back.
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Put(value);
  }
  EnvSetting(const char* name, const std::string& value) : EnvSetting(name, value.c_str()) {}
  ~EnvSetting() { Put(old_ ? old_->c_str() : nullptr); }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  void Put(const char* value) {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testsupport
