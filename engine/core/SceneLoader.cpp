/*
 * Turns a scene file and the files it includes into a PreparedScene, or throws an error that names
 * the place at fault. Prepare goes through layers, other sections, assets and then objects;
 * references between objects are only queued on the way, and are resolved once the whole tree
 * exists, before the last component checks. Factories and field loaders are handed the loader
 * itself, so the current place (where_), scope, holder and document are shared state that must be
 * right before they are called. The object builders put the place and scope back when they finish,
 * because they call each other recursively.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/core/AssetsDir.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Quote.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

// The map is made on the first call, so code that registers sections before main finds it ready
// whatever the order in which source files are initialized.
std::map<std::string, SceneSection>& SceneSections() {
  static std::map<std::string, SceneSection> sections;
  return sections;
}

namespace {

bool IsNote(const std::string& key) {
  return key.rfind("//", 0) == 0;
}

// The value of `key` in the object `j`, or null: one search, and no key string made for it.
const Json* Member(const Json& j, std::string_view key) {
  // find gives end() for a value that is not an object, so a list or a string simply has no
  // members here.
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

bool OneOf(std::span<const std::string_view> keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Deeper JSON than this is refused while parsing, before anything walks the tree; the object
// and mesh limits (LoadContext::kMaxNesting) give the finer messages below it.
constexpr std::size_t kMaxJsonDepth = 512;

// Thrown from within the parse, which knows no file or object. ReadFile turns it into an error
// with the current place, ParseSceneJson into a SceneJsonError.
struct JsonShapeError {
  std::string what;
};

// Builds the document like Json::parse, refusing a key given twice in one object (which JSON
// parsers would silently resolve to one of the values) and nesting past kMaxJsonDepth. Its
// own builder: the library's plain one cannot tell a key given twice, and the one behind parse
// callbacks rescans the enclosing list at every object's end (n * n on a long list).
class CheckedSax {
 public:
  explicit CheckedSax(Json& out) : root_(out) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
  bool string(Json::string_t& v) { return Put(std::move(v)); }
  bool binary(Json::binary_t& v) { return Put(std::move(v)); }
  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool key(Json::string_t& k) {
    // The entry is made at once with a null value, and Place fills it through member_; map entries
    // do not move when more keys come. For {"a": 1, "a": 2} the second "a" finds the first entry
    // and is refused before its value is read.
    auto [it, fresh] = open_.back()->get_ref<Json::object_t&>().try_emplace(std::move(k));
    if (!fresh) throw JsonShapeError{"the key " + Quote(it->first) + " appears twice in one object"};
    member_ = &it->second;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_array() { return Close(); }
  // Throws the library's own exception type (parse_error, out_of_range).
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    throw e;
  }

 private:
  // Puts a value where the text has it: the whole document, the next item of the open list,
  // or the value of the key just read. What is open never moves: a list grows only once the
  // values in it are closed.
  template <class V>
  Json* Place(V&& v) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& top = *open_.back();
    if (top.is_array()) {
      auto& items = top.get_ref<Json::array_t&>();
      items.emplace_back(std::forward<V>(v));
      return &items.back();
    }
    *member_ = Json(std::forward<V>(v));
    return member_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(Json::value_t kind) {
    // open_ counts the levels already begun, so 512 nested lists pass and the 513th is refused
    // before it is built.
    if (open_.size() >= kMaxJsonDepth)
      throw JsonShapeError{"nests deeper than the limit of " + std::to_string(kMaxJsonDepth) +
                           " levels"};
    // A Json made from a kind is an empty list or object. It goes into its parent first, and its
    // contents are then added in place through this pointer, so nothing is copied when it closes.
    open_.push_back(Place(kind));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;  // the objects and lists begun and not yet ended, outermost first
  Json* member_ = nullptr;   // where the value of the key just read goes
};

Json ParseChecked(const std::string& text) {
  Json out;
  CheckedSax sax(out);
  // The result needs no test: the handlers return true or throw, so a bad text leaves by an
  // exception.
  Json::sax_parse(text, &sax);
  return out;
}

}  // namespace

namespace {

// Compares whole path components, so "/a/scenes2/x" is not within "/a/scenes" although the text
// begins alike. A folder written with a closing slash ends in an empty component, which the second
// test lets pass. Both paths must be resolved beforehand.
bool Within(const fs::path& file, const fs::path& folder) {
  auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
  return d == folder.end() || (std::next(d) == folder.end() && d->empty());
}

}  // namespace

void SceneLoader::CheckReference(const std::string& file, const std::string& what) {
  std::error_code ec;
  // Links and ".." are resolved first, so a path is judged by where it really leads and not by how
  // it is written.
  const fs::path target = fs::weakly_canonical(file, ec);
  if (ec) Fail("cannot open " + what + " " + Quote(file, 200));
  // Relative to the file being read now: what an included file names is measured from that file's
  // own folder, not from the top scene's.
  fs::path naming = fs::path(where_.file.empty() ? path_ : where_.file).parent_path();
  // A bare file name has an empty parent path. Within would take an empty folder to hold every
  // file, as it has no component that could differ.
  if (naming.empty()) naming = ".";
  for (const fs::path& folder : {naming, fs::path(AssetsDir())}) {
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (!ec && Within(target, root)) return;
  }
  Fail(what + " " + Quote(file, 200) +
       " lies outside the scene's folder and the assets folder; a scene may only name files "
       "there");
}

Json ParseSceneJson(const std::string& text) {
  try {
    // Only the shape errors are translated; the library's own exceptions for bad syntax or numbers
    // go on to the caller.
    return ParseChecked(text);
  } catch (const JsonShapeError& e) {
    throw SceneJsonError(e.what);
  }
}

SceneLoader::SceneLoader(World& world, std::string path) : world_(world), path_(std::move(path)) {}

// Puts together whatever parts of where_ are set, so a part left over from an earlier step would
// send the reader to the wrong place. That is why the loading methods replace or clear where_ as
// they move on.
void SceneLoader::Raise(const std::string& message) {
  std::string text = OneLine(where_.file.empty() ? path_ : where_.file, 200);
  if (!where_.object.empty()) text += ": object " + Quote(where_.object);
  if (!where_.component.empty()) text += ": component " + Quote(where_.component);
  if (!where_.field.empty()) text += ": field " + Quote(where_.field);
  throw SceneError(text + ": " + message);
}

const Json& SceneLoader::ReadFile(const std::string& path) {
  std::shared_ptr<const Json> document =
      world_.SceneFiles().Read(path, [this](const std::string& text) {
        try {
          return ParseChecked(text);
        } catch (const JsonShapeError& e) {
          Fail(e.what);
        } catch (const Json::out_of_range& e) {
          // The parser refuses a number past a double's range ("1e400") with the text it read.
          std::string what = e.what();
          // The number is taken from between the outermost quotes of the library's message.
          // Without two quotes the test below fails and the whole message is shown.
          size_t open = what.find('\''), close = what.rfind('\'');
          Fail("holds a number too large to read: " +
               Quote(open < close ? what.substr(open + 1, close - open - 1) : what));
        } catch (const Json::parse_error& e) {
          // The library counts bytes from one, while LineAndColumn wants an offset from zero; a
          // position of zero stays zero instead of wrapping round.
          Fail("not valid JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0));
        }
      });
  if (!document) Fail("cannot open the file");
  // Callers get a plain reference into the document, so a share is held here for as long as the
  // loader lives, whatever SceneFiles later drops or replaces.
  documents_.push_back(document);
  document_ = document;
  return *document;
}

PreparedScene SceneLoader::Prepare() {
  where_ = {path_, "", "", ""};
  world_.SceneFiles().BeginLoad();
  const Json& root = ReadFile(path_);
  if (!root.is_object()) Fail("expected an object at the top of the file");
  // The scene itself is the first entry, so an include that leads back to it is refused like any
  // other cycle.
  includeStack_.push_back(fs::weakly_canonical(path_).string());
  scene_.name = fs::path(path_).stem().string();
  // The world's names are the starting point; the file replaces only the layers it gives.
  for (int i = 0; i < World::kLayerCount; ++i) scene_.layers[i] = world_.LayerName(i);
  scope_ = std::make_shared<Scope>();
  scope_->file = path_;

  // Layers first: sections may name them.
  if (root.contains("layers")) LoadLayers(root["layers"]);
  // The keys come in sorted order, not as written in the file, so a section must not count on
  // another one having been loaded before it.
  for (auto& [key, value] : root.items()) {
    where_ = {path_, "", "", ""};
    if (IsNote(key) || key == "objects" || key == "assets" || key == "layers") continue;
    if (key == "name") {
      if (!value.is_string()) Fail("'name' must be a string");
      scene_.name = value.get<std::string>();
      continue;
    }
    auto it = SceneSections().find(key);
    if (it == SceneSections().end()) Fail("unknown section " + Quote(key));
    where_.object = key;
    scene_.sections.push_back(it->second(value, *this));
  }
  if (root.contains("assets")) LoadAssets(root["assets"]);
  if (root.contains("objects")) {
    const Json& objects = root["objects"];
    where_ = {path_, "", "", ""};
    if (!objects.is_array()) Fail("'objects' must be a list");
    for (const Json& o : objects) scene_.roots.push_back(BuildObject(o, "", scope_, 1));
  }
  // Must follow the last root: a reference may name an object that stands later in the file.
  ResolveAll();
  // Not reached when something above throws, so a failed load does not drop documents kept from
  // earlier loads.
  world_.SceneFiles().EndLoad();
  return std::move(scene_);
}

int SceneLoader::LayerIndex(std::string_view name) const {
  // An empty name finds nothing, even though a layer without a name may be stored as an empty
  // string. When two layers share a name, the lower index is returned.
  for (int i = 0; i < World::kLayerCount; ++i)
    if (!name.empty() && scene_.layers[i] == name) return i;
  return -1;
}

void SceneLoader::LoadLayers(const Json& j) {
  where_ = {path_, "layers", "", ""};
  // Both forms of the section end here, so a list that is too long fails at its first surplus
  // entry with the same message as a bad index.
  auto set = [&](int index, const Json& name) {
    if (index < 0 || index >= World::kLayerCount) Fail("layer index out of 0..31");
    if (!name.is_string()) Fail("layer names must be strings");
    scene_.layers[index] = name.get<std::string>();
  };
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) set(static_cast<int>(i), j[i]);
  } else if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      int index = -1;
      try {
        size_t used = 0;
        index = std::stoi(k, &used);
        // stoi stops at the first character that is no digit: "3x" gives 3 with one character used
        // out of two, and is refused. A key such as "abc", or one too large for an int, throws and
        // leaves the index at -1.
        if (used != k.size()) index = -1;
      } catch (...) {
      }
      if (index < 0) Fail("layer key " + Quote(k) + " is not a number from 0 to 31");
      set(index, v);
    }
  } else {
    Fail("expected a list of names or an object of index: name");
  }
}

// Runs for the scene and again for included files, all filling the same tables. Within a kind, a
// name must therefore be unique over the scene and everything it includes.
void SceneLoader::LoadAssets(const Json& j) {
  where_ = {where_.file, "assets", "", ""};
  if (!j.is_object()) Fail("expected an object of asset kinds");
  for (auto& [kind, table] : j.items()) {
    if (IsNote(kind)) continue;
    where_.object = "assets/" + kind;
    auto factory = AssetKinds().find(kind);
    if (factory == AssetKinds().end()) Fail("unknown asset kind " + Quote(kind));
    if (!table.is_object()) Fail("expected an object of name: description");
    for (auto& [name, desc] : table.items()) {
      if (IsNote(name)) continue;
      where_.object = "assets/" + kind + "/" + name;
      // The lookup creates an empty slot for a new name, so a filled one means that the name was
      // declared before.
      auto& slot = scene_.assets[kind][name];
      if (slot) Fail("declared twice");
      slot = factory->second(desc, *this);
      slot->name = name;
    }
  }
}

// A name gives the declared asset itself, shared by all who name it. A description is handed to
// the factory on the spot and is not entered in the table, so no other place can refer to it by
// name.
std::shared_ptr<Asset> SceneLoader::GetAsset(const std::string& kind, const Json& value) {
  if (value.is_string()) {
    auto& table = scene_.assets[kind];
    auto it = table.find(value.get<std::string>());
    if (it == table.end()) Fail("no " + kind + " asset named " + Quote(value.get<std::string>()));
    return it->second;
  }
  if (value.is_object()) {
    auto factory = AssetKinds().find(kind);
    if (factory == AssetKinds().end()) Fail("unknown asset kind '" + kind + "'");
    return factory->second(value, *this);
  }
  Fail("expected the name of a " + kind + " asset or its description");
}

// Touches only what `j` gives and leaves the rest as it is. An included object passes through here
// twice, first with its own file's values and then with those beside the include: if the file sets
// position and scale and the includer only position, the file's scale stays.
void SceneLoader::ApplyPlacement(const Json& j, Object& obj) {
  std::string savedField = std::move(where_.field);  // the rest of where_ stays as it is
  auto field = [&](const char* name) -> const Json* {
    const Json* value = Member(j, name);
    if (value) where_.field = name;
    return value;
  };
  if (auto* v = field("layer")) {
    int layer = -1;
    if (v->is_string()) {
      for (int i = 0; i < World::kLayerCount; ++i)
        if (scene_.layers[i] == v->get<std::string>()) layer = i;
      if (layer < 0) Fail("no layer named " + Quote(v->get<std::string>()));
    } else if (v->is_number_integer()) {
      std::int64_t index = 0;
      if (!WholeNumberIn(*v, 0, World::kLayerCount - 1, index)) Fail("layer index out of 0..31");
      layer = static_cast<int>(index);
    } else {
      Fail("expected a layer name or index");
    }
    obj.SetLayer(layer);
  }
  if (auto* v = field("active")) {
    bool active = true;
    FieldTraits<bool>::Load(*v, active, *this);
    obj.activeSelf_ = active;
  }
  if (auto* v = field("position")) {
    Vec3 p;
    FieldTraits<Vec3>::Load(*v, p, *this);
    obj.SetLocalPosition(p);
  }
  if (auto* v = field("rotation")) {
    Quat q;
    FieldTraits<Quat>::Load(*v, q, *this);
    obj.SetLocalRotation(q);
  }
  if (auto* v = field("scale")) {
    Vec3 s(1);
    if (v->is_number())
      s = Vec3(LoadNumber<float>(*v, *this));
    else
      FieldTraits<Vec3>::Load(*v, s, *this);
    obj.SetLocalScale(s);
  }
  // Needed because the caller goes on with its own place; after a failure the field stays set, as
  // the message has to name it.
  where_.field = std::move(savedField);
}

void SceneLoader::Scope::Add(const std::string& path, Object* obj) {
  // The first object keeps the path and later ones only mark it as ambiguous. Equal names are thus
  // allowed as long as no reference uses them.
  if (!index.emplace(path, obj).second) ambiguous.insert(path);
}

// Builds an object and everything below it: it is entered in the scope and placed, then its
// components are loaded, then its children are built and attached. An entry with an include goes
// to BuildInclude, which calls back here for the other file's object.
std::unique_ptr<Object> SceneLoader::BuildObject(const Json& j, const std::string& parentPath,
                                                 const std::shared_ptr<Scope>& scope, int depth) {
  if (!j.is_object()) Fail("each object must be a JSON object");
  if (j.contains("include")) return BuildInclude(j, parentPath, depth);
  // Siblings without a name all become "Object" and share one path, so a reference cannot tell
  // them apart.
  std::string name = "Object";
  if (const Json* given = Member(j, "name")) {
    if (!given->is_string()) Fail("object names must be strings");
    name = given->get_ref<const std::string&>();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  Where saved = std::move(where_);  // put back as it was when the object is built
  where_ = {scope->file, path, "", ""};
  // Roots start at depth 1, so exactly kMaxNesting levels pass. An included object takes the depth
  // of its include entry, which makes the count run on across files.
  if (depth > kMaxNesting)
    Fail("objects nest deeper than the limit of " + std::to_string(kMaxNesting) + " levels");
  static constexpr std::string_view kKeys[] = {"name",     "layer", "active",     "position",
                                               "rotation", "scale", "components", "children"};
  for (auto& [key, v] : j.items())
    if (!IsNote(key) && !OneOf(kKeys, key)) Fail("unknown key " + Quote(key));
  auto obj = std::make_unique<Object>(world_, name);
  scope->Add(path, obj.get());
  ApplyPlacement(j, *obj);

  std::shared_ptr<Scope> savedScope = scope_;  // `scope` may be scope_ itself
  // Set before components and children, since ResolveObject stores this scope with each reference
  // and BuildInclude adds the included objects to it.
  scope_ = scope;
  if (const Json* components = Member(j, "components")) {
    if (!components->is_array()) Fail("'components' must be a list");
    for (const Json& c : *components) LoadComponent(c, *obj);
  }
  if (const Json* children = Member(j, "children")) {
    if (!children->is_array()) Fail("'children' must be a list");
    for (const Json& c : *children) {
      auto child = BuildObject(c, path, scope, depth + 1);
      // The child is linked only when its whole tree is built, so a component being loaded cannot
      // yet reach its object's parent.
      child->parent_ = obj.get();
      obj->children_.push_back(std::move(child));
    }
  }
  scope_ = std::move(savedScope);
  where_ = std::move(saved);
  return obj;
}

// Builds another file's object in the place of `j`. It gets a scope of its own, so that references
// inside the file work wherever it is included; then the name and placement given here are laid
// over it, and its paths are added to the outer scope.
std::unique_ptr<Object> SceneLoader::BuildInclude(const Json& j, const std::string& parentPath,
                                                  int depth) {
  Where saved = where_;
  // Until the included file names it, the object goes by its override or the file's name.
  const Json& given = j.contains("name") ? j["name"] : j["include"];
  std::string shown = given.is_string() ? given.get<std::string>() : "?";
  // Comparing addresses tells which of the two values was picked above. A file "props/wheel.json"
  // is shown as "wheel".
  if (&given == &j["include"]) shown = fs::path(shown).stem().string();
  where_ = {saved.file, parentPath.empty() ? shown : parentPath + "/" + shown, "", "include"};
  if (!j["include"].is_string()) Fail("expected a file path");
  static constexpr std::string_view kKeys[] = {"include",  "name",     "layer", "active",
                                               "position", "rotation", "scale"};
  for (auto& [key, v] : j.items())
    if (!IsNote(key) && !OneOf(kKeys, key)) Fail("unknown key " + Quote(key) + " beside an include");
  const std::shared_ptr<const Json> includer = document_;
  fs::path base = fs::path(where_.file).parent_path();
  // Taken from the folder of the including file: "../props/wheel.json" in "scenes/a.json" becomes
  // "props/wheel.json".
  std::string file = (base / j["include"].get<std::string>()).lexically_normal().string();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) Fail("cannot open the included file " + Quote(file, 200));
  CheckReference(file, "the included file");
  std::string canonical = fs::weakly_canonical(file, ec).string();
  if (ec) Fail("cannot open the included file " + Quote(file, 200));
  // The stack holds only the files being built at this moment, under their resolved paths. Two
  // includes of one file side by side are fine, while a file inside itself is caught even when it
  // is spelled differently.
  if (std::find(includeStack_.begin(), includeStack_.end(), canonical) != includeStack_.end())
    Fail("includes itself through " + Quote(file, 200));
  includeStack_.push_back(canonical);

  where_ = {file, "", "", ""};
  const Json& inc = ReadFile(file);
  if (!inc.is_object() || !inc.contains("object"))
    Fail("an included file must be {\"assets\": ..., \"object\": {...}}");
  for (auto& [key, v] : inc.items())
    if (!IsNote(key) && key != "object" && key != "assets") Fail("unknown key " + Quote(key));
  if (inc.contains("assets")) LoadAssets(inc["assets"]);
  where_ = {file, "", "", ""};
  auto scope = std::make_shared<Scope>();
  scope->file = file;
  auto obj = BuildObject(inc["object"], "", scope, depth);
  includeStack_.pop_back();
  // ReadFile made the included document the current one; what follows comes from the includer
  // again.
  document_ = includer;

  where_ = saved;
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail("object names must be strings");
    obj->SetName(j["name"].get<std::string>());
  }
  // Uses the final name, after the override, since that is the one the includer refers to.
  const std::string path = parentPath.empty() ? obj->Name() : parentPath + "/" + obj->Name();
  where_ = {saved.file, path, "", ""};
  ApplyPlacement(j, *obj);
  // The includer may refer into the included tree by the path it sees.
  for (auto& [p, o] : scope->index) {
    // Swaps the first component, the included root's own name, for the outer path. With an outer
    // path of "Car/Left", "Wheel/Rim" becomes "Car/Left/Rim", and "Wheel" alone becomes
    // "Car/Left".
    size_t slash = p.find('/');
    std::string rest = slash == std::string::npos ? "" : p.substr(slash);
    scope_->Add(path + rest, o);
  }
  for (const std::string& p : scope->ambiguous) {
    // The index lists an ambiguous path only once, so Add alone would make it look unique in the
    // outer scope.
    size_t slash = p.find('/');
    scope_->ambiguous.insert(path + (slash == std::string::npos ? "" : p.substr(slash)));
  }
  where_ = std::move(saved);
  return obj;
}

void SceneLoader::LoadComponent(const Json& j, Object& obj) {
  const Json* type = j.is_object() ? Member(j, "type") : nullptr;
  if (!type || !type->is_string()) Fail("each component must be an object with a \"type\"");
  const std::string& typeName = type->get_ref<const std::string&>();
  where_.component = typeName;
  const ComponentType* kind = ComponentRegistry::Instance().Find(typeName);
  if (!kind) Fail("unknown component type");
  auto c = kind->create();
  Component* raw = c.get();
  // Owner and type are set before the fields are read, because the field loaders receive the
  // component and may need them.
  raw->owner_ = &obj;
  raw->SetType(*kind);
  obj.components_.push_back(std::move(c));
  // References queued by the fields below start from this object when they are written as "." or
  // "./...".
  holder_ = &obj;
  for (auto& [key, value] : j.items()) {
    if (key == "type" || IsNote(key)) continue;
    where_.field = key;
    if (key == "enabled") {
      FieldTraits<bool>::Load(value, raw->enabled_, *this);
      continue;
    }
    const FieldInfo* f = kind->fields.FindField(key);
    if (!f) Fail("unknown field");
    f->load(*raw, value, *this);
  }
  // After the file's fields, so that an override wins, and before the checks, so that they judge
  // the values really used.
  ApplyOverrides(typeName, *raw);
  where_.field.clear();
  for (auto& check : kind->fields.checks)
    if (std::string wrong = check(*raw); !wrong.empty()) Fail(wrong);
  // This check waits until references are resolved. The place is kept with it, since where_ will
  // have moved on by then.
  if (kind->check) loaded_.push_back({raw, where_});
  where_.component.clear();
}

// Applies to each component of the type, wherever it stands in the scene. Overrides run in the
// world's order, so the last one for a field decides.
void SceneLoader::ApplyOverrides(const std::string& typeName, Component& c) {
  const std::shared_ptr<const Json> file = document_;
  for (const FieldOverride& o : world_.FieldOverrides()) {
    if (o.type != typeName) continue;
    where_.field = o.field;
    document_ = nullptr;  // the value comes from no file
    try {
      const FieldInfo* f = c.Type().fields.FindField(o.field);
      if (!f) Fail("unknown field");
      f->load(c, o.value, *this);
    } catch (const SceneError& e) {
      // The place in the message is the component's, but the bad value is not in that file, so its
      // origin is added.
      throw SceneError(std::string(e.what()) + " (given by " + o.origin + ")");
    }
  }
  document_ = file;
}

void SceneLoader::RunChecks() {
  for (const Loaded& l : loaded_) {
    auto problem = l.component->Type().check(*l.component);
    if (!problem) continue;
    // Brings back the component's place from loading time, so that the message reads as if the
    // check had run then. The first problem ends the load.
    where_ = l.where;
    where_.field = problem->field;
    Fail(problem->message);
  }
}

void SceneLoader::ResolveObject(const std::string& path, std::function<void(Object*)> set) {
  // All that the lookup needs is stored now, as the holder, scope and place change with the next
  // object. Sharing the scope keeps an included file's index alive after BuildInclude returns.
  // `set` runs later, so it must not refer to the caller's locals.
  pending_.push_back({path, holder_, scope_, where_, std::move(set)});
}

namespace {

// Follows `path` ("A/B/C") down from the objects in `list`. Sets `twice` when a step matches
// more than one object: a reference there would silently pick one of them.
Object* WalkPath(const std::vector<std::unique_ptr<Object>>* list, std::string_view path,
                 bool& twice) {
  Object* found = nullptr;
  while (list) {
    size_t slash = path.find('/');
    // On the last step there is no slash, and the substring is the whole rest. For "A/B" the first
    // round looks for "A" in the list, the second for "B" among A's children.
    std::string_view head = path.substr(0, slash);
    found = nullptr;
    for (auto& o : *list) {
      if (o->Name() != head) continue;
      if (found) twice = true;
      if (!found) found = o.get();
    }
    if (!found || slash == std::string_view::npos) return found;
    path.remove_prefix(slash + 1);
    list = &found->Children();
  }
  return found;
}

}  // namespace

// "." is the holder, "./Body" starts below it, "/Car/Body" starts at the scene's roots, and a
// plain path is looked up in the scope of its file. In an include, a plain path keeps the name
// that file gives its root even if the includer renames it, while the two walked forms compare the
// present names.
Object* SceneLoader::Lookup(const Pending& p) {
  const std::string& path = p.path;
  bool twice = false;
  Object* found = nullptr;
  if (path == ".")
    found = p.holder;
  else if (path.rfind("./", 0) == 0)
    found = WalkPath(&p.holder->Children(), std::string_view(path).substr(2), twice);
  else if (path.rfind("/", 0) == 0)
    found = WalkPath(&scene_.roots, std::string_view(path).substr(1), twice);
  else if (auto it = p.scope->index.find(path); it != p.scope->index.end()) {
    found = it->second;
    twice = p.scope->ambiguous.count(path) > 0;
  }
  // Tested before a missing object is reported: with two objects named "Arm" only the first is
  // searched for the rest of the path, so finding nothing there would be misleading.
  if (twice)
    Fail("the path " + Quote(path) + " names more than one object; give them different names");
  return found;
}

void SceneLoader::ResolveAll() {
  for (auto& p : pending_) {
    where_ = p.where;
    Object* target = Lookup(p);
    if (!target) Fail("no object at path " + Quote(p.path));
    p.set(target);
  }
  // Otherwise an error in one of the functions below would be blamed on the last reference
  // resolved.
  where_ = {path_, "", "", ""};
  for (auto& fn : after_) fn();
  RunChecks();
}

}  // namespace engine
