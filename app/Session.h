#pragma once
// What every run shares: the world with its store, seed, sound output and scene.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

class Session {
 public:
  // Opens the store, seeds the generator, sets up sound and loads the scene. Throws
  // std::runtime_error (SceneError included) with a message fit for the user.
  explicit Session(const Options& options);
  // The same, or nullptr after telling the user on stderr what went wrong.
  static std::unique_ptr<Session> Start(const Options& options);
  engine::World& World() { return world_; }
  const std::string& ScenePath() const { return scenePath_; }

 private:
  engine::World world_;
  std::string scenePath_;
};

std::string DefaultScenePath();
// Opens the save store of `options` into `world` and makes the platform services for it.
void OpenStoreAndServices(engine::World& world, const Options& options);

}  // namespace app
