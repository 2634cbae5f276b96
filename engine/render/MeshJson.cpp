// Reading mesh descriptions from scene files. A wrong description fails with a message that
// names the part and the key.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <optional>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Quote.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

// Reads and checks the keys of one shape object. It holds references and a pointer to the
// enclosing reader, so the JSON, the context and that reader must outlive it; BuildParts keeps the
// enclosing reader on the stack meanwhile.
class ShapeReader {
 public:
  // The whole mesh's description.
  ShapeReader(const Json& j, LoadContext& ctx) : j_(j), ctx_(ctx) {}
  // Part `index` of the one `whole` reads.
  ShapeReader(const Json& j, const ShapeReader& whole, size_t index)
      : j_(j), ctx_(whole.ctx_), whole_(&whole), index_(index), depth_(whole.depth_ + 1) {}

  // Being [[noreturn]], it lets Axis() end without a value and lets code after a failed check
  // count on the check having held.
  [[noreturn]] void Fail(const std::string& what) { ctx_.Fail(Where() + ": " + what); }

  // "mesh", or "mesh, part 2, part 0" (only made for a message).
  std::string Where() const {
    return whole_ ? whole_->Where() + ", part " + std::to_string(index_) : "mesh";
  }

  // Fails on a key that is neither one of `keys`, one every shape has, nor a comment ("//...").
  void AllowOnly(std::initializer_list<std::string_view> keys) {
    static constexpr std::string_view kEveryShape[] = {"shape", "color", "position", "rotation",
                                                       "scale"};
    auto known = [&](std::string_view key) {
      return std::find(std::begin(kEveryShape), std::end(kEveryShape), key) !=
                 std::end(kEveryShape) ||
             std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!known(it.key()) && !it.key().starts_with("//")) Fail("unknown key " + Quote(it.key()));
  }

  float Positive(const char* key, float fallback) {
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    if (!v.is_number()) Fail(std::string("'") + key + "' must be a number");
    float f = Number(v, key);
    // Tested after narrowing to float: 1e-50 is a positive double but becomes 0 here and is
    // refused.
    if (!(f > 0)) Fail(std::string("'") + key + "' must be greater than 0");
    return f;
  }

  int Count(const char* key, int fallback, int least) {
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    std::int64_t n = 0;
    if (!WholeNumberIn(v, least, 256, n))
      Fail(std::string("'") + key + "' must be a whole number from " + std::to_string(least) +
           " to 256");
    return static_cast<int>(n);
  }

  // V sets the list length: a box size needs three numbers, a plane size two. The fallback is
  // returned unchecked.
  template <class V>
  V Vector(const char* key, V fallback) {
    if (!j_.contains(key)) return fallback;
    V v{};
    const Json& val = j_[key];
    if (!val.is_array() || val.size() != size_t(V::length()))
      Fail(std::string("'") + key + "' must be a list of " + std::to_string(V::length()) +
           " numbers");
    for (int i = 0; i < V::length(); ++i) {
      if (!val[i].is_number()) Fail(std::string("'") + key + "' must hold numbers");
      v[i] = Number(val[i], key);
    }
    for (int i = 0; i < V::length(); ++i)
      if (!(v[i] > 0)) Fail(std::string("'") + key + "' must be greater than 0 on every axis");
    return v;
  }

  MeshAxis Axis() {
    if (!j_.contains("axis")) return MeshAxis::Y;
    const Json& v = j_["axis"];
    if (v == "x") return MeshAxis::X;
    if (v == "y") return MeshAxis::Y;
    if (v == "z") return MeshAxis::Z;
    Fail("'axis' must be \"x\", \"y\" or \"z\"");
  }

  // No colour is kept apart from white: any colour given, even [1, 1, 1], stops the material from
  // tinting the faces.
  std::optional<Color> OwnColor() {
    if (!j_.contains("color")) return std::nullopt;
    Color c;
    FieldTraits<Color>::Load(j_["color"], c, ctx_);
    return c;
  }

  // Scale applies first, then rotation, then position: with scale 3 and position [2, 0, 0], the
  // point x = 1 lands at 3 + 2 = 5. Absent keys leave exactly the identity, which FromJson tests
  // for.
  Mat4 Placement() {
    Vec3 pos(0), scale(1);
    Quat rot = Identity();
    if (j_.contains("position")) FieldTraits<Vec3>::Load(j_["position"], pos, ctx_);
    if (j_.contains("rotation")) FieldTraits<Quat>::Load(j_["rotation"], rot, ctx_);
    if (j_.contains("scale")) {
      const Json& s = j_["scale"];
      if (s.is_number()) {
        scale = Vec3(Number(s, "scale"));
      } else {
        FieldTraits<Vec3>::Load(s, scale, ctx_);
      }
    }
    return glm::translate(Mat4(1), pos) * glm::mat4_cast(rot) * glm::scale(Mat4(1), scale);
  }

  const Json& j() const { return j_; }
  LoadContext& ctx() { return ctx_; }
  int depth() const { return depth_; }

 private:
  float Number(const Json& v, const char* key) {
    const double d = v.get<double>();
    // The range is checked while still a double, since converting a value outside float's range is
    // undefined. Callers must have checked that `v` is a number.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      Fail(std::string("'") + key + "' must be a finite number within +-3.4e38, found " + v.dump());
    return static_cast<float>(d);
  }

  const Json& j_;
  LoadContext& ctx_;
  const ShapeReader* whole_ = nullptr;
  size_t index_ = 0;
  int depth_ = 1;
};

// Declared ahead because BuildShape and BuildParts call each other for nested parts.
void BuildShape(MeshFaces& out, ShapeReader& r);

// Appends every part to the one shared list. Inner parts are placed first and the enclosing part's
// placement then covers them too, so an inner part at x = 1 within one at x = 10 ends at x = 11.
// An outer colour likewise replaces the inner ones.
void BuildParts(MeshFaces& out, ShapeReader& r) {
  r.AllowOnly({"parts"});
  // Checked before going down a level, so a deeply nested file ends in a message rather than in a
  // stack overflow. The whole mesh counts as level 1, its parts as level 2.
  if (r.depth() > LoadContext::kMaxNesting)
    r.Fail("parts nest deeper than the limit of " + std::to_string(LoadContext::kMaxNesting) +
           " levels");
  auto found = r.j().find("parts");
  if (found == r.j().end() || !found->is_array() || found->empty())
    r.Fail("'parts' must be a non-empty list of shapes");
  const Json& parts = *found;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].is_object()) r.Fail("part " + std::to_string(i) + " must be an object");
    ShapeReader part(parts[i], r, i);
    // Built in place at the end, then placed where it lies.
    const size_t from = out.vertices.size();
    BuildShape(out, part);
    std::optional<Color> c = part.OwnColor();
    // Touches only the vertices from `from` on; earlier parts already lie where they belong.
    out.Place(from, part.Placement(), c ? &*c : nullptr);
  }
}

// Appends the bare shape to `out`; its colour and placement are left to the caller. Each branch
// checks the allowed keys before reading values, so a misspelt "radius" fails instead of quietly
// giving the default size.
void BuildShape(MeshFaces& out, ShapeReader& r) {
  if (!r.j().contains("shape") || !r.j()["shape"].is_string())
    r.Fail("needs a \"shape\": box, cylinder, sphere, capsule, wedge, plane or parts");
  std::string shape = r.j()["shape"];
  if (shape == "box") {
    r.AllowOnly({"size"});
    shapes::AddBox(out, r.Vector<Vec3>("size", Vec3(1)));
  } else if (shape == "cylinder") {
    r.AllowOnly({"radius", "height", "segments", "axis"});
    shapes::AddCylinder(out, r.Positive("radius", 0.5f), r.Positive("height", 1),
                        r.Count("segments", 12, 3), r.Axis());
  } else if (shape == "sphere") {
    r.AllowOnly({"radius", "rings", "segments"});
    shapes::AddSphere(out, r.Positive("radius", 0.5f), r.Count("rings", 4, 2),
                      r.Count("segments", 8, 3));
  } else if (shape == "capsule") {
    r.AllowOnly({"radius", "height", "rings", "segments", "axis"});
    float radius = r.Positive("radius", 0.5f);
    shapes::AddCapsule(out, radius, r.Positive("height", 2), r.Count("rings", 2, 1),
                       r.Count("segments", 8, 3), r.Axis());
  } else if (shape == "wedge") {
    r.AllowOnly({"size"});
    shapes::AddWedge(out, r.Vector<Vec3>("size", Vec3(1)));
  } else if (shape == "plane") {
    r.AllowOnly({"size"});
    shapes::AddPlane(out, r.Vector<Vec2>("size", Vec2(10)));
  } else if (shape == "parts") {
    BuildParts(out, r);
  } else {
    r.Fail("unknown shape " + Quote(shape) +
           " (box, cylinder, sphere, capsule, wedge, plane, parts)");
  }
}

}  // namespace

// Looks for ready geometry in the library, then in the store, and builds it only when both miss.
// Each way returns a new Mesh object, so meshes from equal descriptions can share vertices and
// still be edited apart.
std::shared_ptr<Mesh> Mesh::FromJson(const Json& desc, LoadContext& ctx) {
  if (!desc.is_object()) ctx.Fail("a mesh is described by an object with a \"shape\"");
  MeshLibrary& library = ctx.GetWorld().GetSystem<MeshLibrary>();
  const std::shared_ptr<const Json> document = ctx.Document();
  MeshLibrary::Found found = library.Find(desc, document);
  if (found.geometry) return std::make_shared<Mesh>(std::move(found.geometry));
  MeshStore& store = library.Store();
  // An empty recipe switches the store off for this mesh, both for the lookup and for keeping the
  // result.
  const std::string recipe = store.IsOpen() ? MeshStore::RecipeOf(desc) : std::string();
  if (auto kept = recipe.empty() ? nullptr : store.Find(recipe)) {
    // Passed on to the library too, so that it can answer for an equal description itself. `kept`
    // is moved from only afterwards.
    library.Keep(desc, found.hash, document, kept);
    return std::make_shared<Mesh>(std::move(kept));
  }
  ShapeReader r(desc, ctx);
  MeshFaces faces;
  BuildShape(faces, r);
  std::optional<Color> c = r.OwnColor();
  // A top-level placement lets a file shift or scale a whole mesh about its pivot; without it
  // or a colour of its own, the shape as built is the mesh.
  const Mat4 placement = r.Placement();
  // Runs after all parts are in, so a top-level colour overrides theirs.
  if (c || placement != Mat4(1)) faces.Place(0, placement, c ? &*c : nullptr);
  auto mesh = std::make_shared<Mesh>();
  // Comes after the placement because AddFaces works out normals and bounds from the final
  // corners.
  mesh->AddFaces(std::move(faces));
  // Reached only by a complete mesh: a wrong description has already failed above, so nothing
  // half-built is kept.
  library.Keep(desc, found.hash, document, mesh->Geometry());
  if (!recipe.empty()) store.Keep(recipe, mesh->Geometry());
  return mesh;
}

DASHPILE_ASSET(Mesh)

}  // namespace engine
