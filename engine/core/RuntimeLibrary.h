#pragma once
// A shared library opened at run time rather than linked, so that a run that never calls into
// it never maps it (nor what it pulls in). A file that defines a library's functions itself,
// each passing the call on to the library's own, keeps one of these and forwards with
// DASHPILE_FORWARD_CALL / DASHPILE_FORWARD_VOID_CALL.
#include <dlfcn.h>

#include <string>

namespace engine {

class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* file) : handle_(::dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_) return;
    const char* why = ::dlerror();
    error_ = why ? why : file;
  }

  bool Opened() const { return handle_ != nullptr; }
  // Why the library could not be opened (empty when it was).
  const std::string& Error() const { return error_; }

  // The library's own `name`, or null without it.
  template <class F>
  F Function(const char* name) const {
    return handle_ ? reinterpret_cast<F>(::dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
  std::string error_;
};

}  // namespace engine

// Passes the call on to `library`'s own `name`; `failed` is what it returns without one.
#define DASHPILE_FORWARD_CALL(library, name, failed, ...)                           \
  static const auto real = (library).Function<decltype(&::name)>(#name);          \
  return real ? real(__VA_ARGS__) : failed
#define DASHPILE_FORWARD_VOID_CALL(library, name, ...)                              \
  static const auto real = (library).Function<decltype(&::name)>(#name);          \
  if (real) real(__VA_ARGS__)
