#pragma once
// Small components that the core tests load from scene text and copy.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace coretest {

// Appends "<object>.<callback>" to a shared journal for every callback.
class Recorder : public engine::Component {
 public:
  // One list for the whole process, so entries survive from test to test until a caller clears it.
  static std::vector<std::string>& Journal();
  std::string tag;  // defaults to the object's name
  int counter = 0;
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "FocusGained" : "FocusLost"); }
  void Bump() { ++counter; }
  // "Bump" is listed as a method so that an event in scene text can name it as its call.
  static void Fields(engine::FieldList<Recorder>& f) {
    f.Add("tag", &Recorder::tag).Add("counter", &Recorder::counter).Method("Bump", &Recorder::Bump);
  }

 private:
  void Note(const char* what) {
    // The name is looked up at every note, so renaming an untagged object changes its later
    // entries.
    Journal().push_back((tag.empty() ? Owner().Name() : tag) + "." + what);
  }
};

// A Recorder by inheritance only: it has every callback of its base.
class LateRecorder : public Recorder {};

// Only a late update of its own, noted in the Recorder's journal.
class LateOnly : public engine::Component {
 public:
  void LateUpdate() override { Recorder::Journal().push_back(Owner().Name() + ".LateOnly"); }
};

// Counts its own destructions.
class Counted : public engine::Component {
 public:
  static int& Destructions();
  ~Counted() override { ++Destructions(); }
  static void Fields(engine::FieldList<Counted>&) {}
};

// Fields of every kind, for loading and copying.
class Holder : public engine::Component {
 public:
  int count = 0;
  // This differs from the 2.5 in the copy test's scene, so a value left at its default would be
  // noticed.
  float speed = 1.5f;
  bool flag = false;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::Color tint{1, 1, 1, 1};
  engine::Ref<engine::Object> target;
  engine::Ref<Recorder> recorder;
  std::vector<engine::Ref<engine::Object>> list;
  engine::Event onPoke;
  static void Fields(engine::FieldList<Holder>& f) {
    f.Add("count", &Holder::count).Add("speed", &Holder::speed).Add("flag", &Holder::flag);
    f.Add("label", &Holder::label).Add("offset", &Holder::offset).Add("tint", &Holder::tint);
    f.Add("target", &Holder::target).Add("recorder", &Holder::recorder).Add("list", &Holder::list);
    f.Add("onPoke", &Holder::onPoke);
  }
};

}  // namespace coretest
