#include "app/Session.h"

#include <cstdlib>
#include <iostream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipCache.h"
#include "engine/core/ComponentType.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/core/SceneLoader.h"
#include "engine/services/ServiceHub.h"
#include "engine/store/StoreSystem.h"

namespace app {

std::string DefaultScenePath() {
  return engine::World::ScenePathFor("GameScene");
}

namespace {

// Any other name, "fill" included, gives Fill; ParseOptions has already refused unknown ones.
engine::AdFill AdFillOf(const std::string& name) {
  if (name == "nofill") return engine::AdFill::NoFill;
  if (name == "offline") return engine::AdFill::Offline;
  if (name == "slow") return engine::AdFill::Slow;
  return engine::AdFill::Fill;
}

// A WAV path wins over everything, then an explicit choice, and only then does the kind of run
// decide. So --headless with --audio device still plays through the device.
engine::AudioOutput SoundOutput(const Options& o) {
  if (!o.audioWav.empty()) return {engine::AudioOutput::WavFile, o.audioWav};
  if (o.audio == "none") return {engine::AudioOutput::None, ""};
  if (o.audio == "device") return {engine::AudioOutput::Device, ""};
  return {o.headless ? engine::AudioOutput::None : engine::AudioOutput::Device, ""};
}

// The --set values, checked against the field lists: an unknown type or field is refused here,
// a value of the wrong type when the scene loads (with the file, object and field).
std::vector<engine::FieldOverride> Overrides(const Options& o) {
  std::vector<engine::FieldOverride> out;
  for (const FieldSetting& s : o.settings) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(s.type);
    if (!type)
      throw std::runtime_error(s.origin + ": there is no component type " + engine::Quote(s.type));
    if (!type->fields.FindField(s.field))
      throw std::runtime_error(s.origin + ": " + s.type + " has no field " +
                               engine::Quote(s.field));
    engine::Json value;
    try {
      // As in scene files: a key twice in one object is refused, not resolved to one value.
      value = engine::ParseSceneJson(s.valueText);
    } catch (const engine::SceneJsonError& e) {
      throw std::runtime_error(s.origin + ": " + e.what());
    } catch (const engine::Json::exception&) {
      throw std::runtime_error(s.origin +
                               ": the value is not JSON (a text needs quotes: '\"...\"')");
    }
    out.push_back({s.type, s.field, std::move(value), s.origin});
  }
  return out;
}

}  // namespace

void OpenStoreAndServices(engine::World& world, const Options& options) {
  engine::Store& store = engine::StoreOf(world);
  // The game's own folder is made when missing; a path the player named is taken as it is, and
  // the list of scores only reads a save that is there.
  using Create = engine::Store::Create;
  const Create create = options.scores         ? Create::Nothing
                        : options.store.empty() ? Create::FileAndFolders
                                                : Create::File;
  store = engine::Store::Open(options.store.empty() ? engine::Store::DefaultPath()
                                                    : std::filesystem::path(options.store),
                              create);
  engine::ServiceSettings services;
  services.store = store.Path();
  services.storePersistent = store.HasPersistence();
  services.ads = engine::ReadAdInstallation(engine::SettingsPathFor(store.Path()),
                                            [](const char* name) { return std::getenv(name); });
  services.adFill = AdFillOf(options.ads);
  services.offline = options.services == "offline";
  services.eventLog = options.analytics.empty() ? engine::EventLogPathFor(store.Path())
                                                : std::filesystem::path(options.analytics);
  engine::ConfigureServices(world, services);
}

Session::Session(const Options& options) {
  OpenStoreAndServices(world_, options);
  // Synthesised sounds and parsed scene files are kept beside the save, so later starts need
  // not make them again. (Not beside a save whose folder does not exist: only the store makes
  // the game's folders.)
  // A save named without a folder ("save.db") lies in the working folder.
  const std::filesystem::path store = engine::StoreOf(world_).Path();
  std::error_code noFolder;
  const std::filesystem::path folder =
      store.empty() ? store : std::filesystem::absolute(store, noFolder).parent_path();
  if (!folder.empty() && std::filesystem::is_directory(folder, noFolder)) {
    engine::clipcache::SetFolder(folder / "clips");
    world_.SceneFiles().SetCacheFolder(folder / "scenes");
  }
  world_.GetRandom().Seed(options.seed);
  if (options.clock >= 0) engine::DeviceClockOf(world_).Set(options.clock);
  world_.GetInput().SetScreenSize(options.width, options.height);
  engine::AudioSystem::Configure(world_, SoundOutput(options));
  world_.FieldOverrides() = Overrides(options);
  if (options.level > 0) engine::StoreOf(world_).SetInt("Level", options.level);
  scenePath_ = options.scene.empty() ? DefaultScenePath() : options.scene;
  world_.LoadSceneFile(scenePath_);
}

std::unique_ptr<Session> Session::Start(const Options& options) {
  try {
    return std::make_unique<Session>(options);
  } catch (const std::exception& e) {
    std::cerr << "dashpile: " << engine::OneLine(e.what()) << "\n";
    return nullptr;
  }
}

}  // namespace app
