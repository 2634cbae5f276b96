#include "app/Session.h"

#include "engine/core/Log.h"
#include "engine/store/StoreSystem.h"

namespace app {

std::string DefaultScenePath() { return engine::World::ScenePathFor("GameScene"); }

Session::Session(const Options& options) {
  engine::StoreOf(world_) = engine::Store::Open(
      options.store.empty() ? engine::Store::DefaultPath() : std::filesystem::path(options.store));
  world_.GetRandom().Seed(options.seed);
  world_.GetInput().SetScreenSize(options.width, options.height);
  scenePath_ = options.scene.empty() ? DefaultScenePath() : options.scene;
  world_.LoadSceneFile(scenePath_);
}

}  // namespace app
