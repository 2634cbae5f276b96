#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A scene file that cannot be loaded. The message names the file, the object path and the
// field: "assets/scenes/a.json: object 'Car/Body': field 'mass': expected a number".
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
