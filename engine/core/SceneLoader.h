#pragma once
// Reads a scene file into a detached object tree. Nothing reaches the world until the whole
// file, every include and every reference has loaded; a bad file throws one SceneError.
//
// File: {"name": "GameScene", "layers": {"8": "Car"}, "assets": {"<kind>": {"<name>": {..}}},
//        "objects": [<object>...], "<section>": {...}}
// Object: {"name", "layer" (name or index), "active", "position", "rotation" (Euler degrees),
//          "scale" (number or [x,y,z]), "components": [{"type": "Name", "enabled", <fields>}],
//          "children": [<object>...]}
//   or {"include": "relative/file.json", plus any of name/layer/active/position/rotation/scale
//       to override}; an included file is {"assets": {...}, "object": <object>}.
// Keys starting with "//" are notes and are skipped. A key may appear once per JSON object;
// objects and includes nest at most LoadContext::kMaxNesting levels deep.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/FieldList.h"
#include "engine/core/SceneError.h"

namespace engine {

class World;
class Object;

struct PreparedScene {
  std::string name;
  std::array<std::string, 32> layers;
  std::map<std::string, std::map<std::string, std::shared_ptr<Asset>>> assets;
  std::vector<std::function<void(World&)>> sections;  // applied once the old scene is gone
  std::vector<std::unique_ptr<Object>> roots;
};

// A top-level key of scene files handled by a module ("physics", "render"): it checks the
// value while loading and returns what to apply to the world when the scene starts.
// A JSON text parsed as scene files are: a key given twice in one object, or nesting past the
// limit, throws SceneJsonError (what() says which); bad JSON throws the library's exceptions.
struct SceneJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
Json ParseSceneJson(const std::string& text);

using SceneSection = std::function<std::function<void(World&)>(const Json&, LoadContext&)>;
std::map<std::string, SceneSection>& SceneSections();

template <class Fn>
struct SceneSectionRegistrar {
  SceneSectionRegistrar(const char* key, Fn fn) { SceneSections()[key] = fn; }
};

// A field value given from outside the scene file (the command line's --set): applied to
// every component of `type` the file loads, after the file's own values. `origin` is how the
// refusal of a bad value names it.
struct FieldOverride {
  std::string type, field;
  Json value;
  std::string origin;
};

class SceneLoader : public LoadContext {
 public:
  SceneLoader(World& world, std::string path);
  PreparedScene Prepare();

  World& GetWorld() override { return world_; }
  void ResolveObject(const std::string& path, std::function<void(Object*)> set) override;
  void AfterResolve(std::function<void()> fn) override { after_.push_back(std::move(fn)); }
  std::shared_ptr<Asset> GetAsset(const std::string& kind, const Json& value) override;
  int LayerIndex(std::string_view name) const override;
  std::shared_ptr<const Json> Document() const override { return document_; }
  void CheckReference(const std::string& file, const std::string& what) override;

 protected:
  void Raise(const std::string& message) override;

 private:
  struct Where {
    std::string file, object, component, field;
  };
  struct Scope {
    std::string file;
    std::unordered_map<std::string, Object*> index;  // path as written in the file -> object
    std::unordered_set<std::string> ambiguous;       // paths that name more than one object
    void Add(const std::string& path, Object* obj);
  };
  struct Pending {
    std::string path;
    Object* holder;
    std::shared_ptr<Scope> scope;
    Where where;
    std::function<void(Object*)> set;
  };

  // The file's document, parsed or kept from an earlier load (World::SceneFiles).
  const Json& ReadFile(const std::string& path);
  void LoadLayers(const Json& j);
  void LoadAssets(const Json& j);
  std::unique_ptr<Object> BuildObject(const Json& j, const std::string& path,
                                      const std::shared_ptr<Scope>& scope, int depth);
  std::unique_ptr<Object> BuildInclude(const Json& j, const std::string& path, int depth);
  void ApplyPlacement(const Json& j, Object& obj);
  void LoadComponent(const Json& j, Object& obj);
  void ApplyOverrides(const std::string& typeName, Component& c);
  void RunChecks();
  Object* Lookup(const Pending& p);
  void ResolveAll();

  World& world_;
  std::string path_;
  Where where_;
  std::shared_ptr<Scope> scope_;
  Object* holder_ = nullptr;
  std::vector<std::string> includeStack_;
  std::vector<std::shared_ptr<const Json>> documents_;  // held while loading
  std::shared_ptr<const Json> document_;                // of the file being read
  std::vector<Pending> pending_;
  std::vector<std::function<void()>> after_;
  struct Loaded {
    Component* component;
    Where where;
  };
  std::vector<Loaded> loaded_;
  PreparedScene scene_;
};

}  // namespace engine
