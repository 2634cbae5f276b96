#include "app/Session.h"

#include <iostream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipCache.h"
#include "engine/core/Log.h"
#include "engine/store/StoreSystem.h"

namespace app {

std::string DefaultScenePath() {
  return engine::World::ScenePathFor("GameScene");
}

namespace {

engine::AudioOutput SoundOutput(const Options& o) {
  if (!o.audioWav.empty()) return {engine::AudioOutput::WavFile, o.audioWav};
  if (o.audio == "none") return {engine::AudioOutput::None, ""};
  if (o.audio == "device") return {engine::AudioOutput::Device, ""};
  return {o.headless ? engine::AudioOutput::None : engine::AudioOutput::Device, ""};
}

}  // namespace

Session::Session(const Options& options) {
  engine::StoreOf(world_) = engine::Store::Open(
      options.store.empty() ? engine::Store::DefaultPath() : std::filesystem::path(options.store));
  // Synthesised sounds are kept beside the save, so later starts need not make them again.
  const std::filesystem::path store = engine::StoreOf(world_).Path();
  if (!store.empty()) engine::clipcache::SetFolder(store.parent_path() / "clips");
  world_.GetRandom().Seed(options.seed);
  world_.GetInput().SetScreenSize(options.width, options.height);
  engine::AudioSystem::Configure(world_, SoundOutput(options));
  scenePath_ = options.scene.empty() ? DefaultScenePath() : options.scene;
  world_.LoadSceneFile(scenePath_);
}

std::unique_ptr<Session> Session::Start(const Options& options) {
  try {
    return std::make_unique<Session>(options);
  } catch (const std::exception& e) {
    std::cerr << "dashpile: " << e.what() << "\n";
    return nullptr;
  }
}

}  // namespace app
