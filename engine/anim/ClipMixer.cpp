#include "engine/anim/ClipMixer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Quaternions q and -q are the same turn; summing needs them on the same side.
Quat Aligned(Quat q, Quat reference) {
  return glm::dot(q, reference) < 0 ? -q : q;
}

}  // namespace

ClipMixer::Track& ClipMixer::TrackOf(const std::shared_ptr<AnimationClip>& clip) {
  for (Track& t : tracks_)
    if (t.clip == clip) return t;
  Track t;
  t.clip = clip;
  tracks_.push_back(std::move(t));
  return tracks_.back();
}

const ClipMixer::Track* ClipMixer::FindTrack(const AnimationClip* clip) const {
  for (const Track& t : tracks_)
    if (t.clip.get() == clip) return &t;
  return nullptr;
}

void ClipMixer::Play(const std::shared_ptr<AnimationClip>& clip, bool restart) {
  PoseOwed();
  for (Track& t : tracks_)
    if (t.clip != clip) t.playing = false;
  Track& t = TrackOf(clip);
  if (restart || !t.playing) t.time = 0;
  t.playing = true;
  t.weight = t.target = 1;
  t.rate = 0;
}

void ClipMixer::CrossFade(const std::shared_ptr<AnimationClip>& clip, float seconds, bool restart) {
  if (seconds <= 0) return Play(clip, restart);
  PoseOwed();
  Track& in = TrackOf(clip);
  if (restart || !in.playing) {
    in.time = 0;
    if (!in.playing) in.weight = 0;
  }
  in.playing = true;
  // Each weight travels to its end in `seconds`, whatever it starts from. A fade already
  // under way keeps its pace: asked for again every step, it would otherwise never end.
  for (Track& t : tracks_) {
    if (!t.playing) continue;
    const float target = &t == &in ? 1.0f : 0.0f;
    if (t.target == target && t.weight != target && t.rate > 0) continue;
    t.target = target;
    t.rate = std::abs(target - t.weight) / seconds;
  }
}

void ClipMixer::Stop(const AnimationClip* clip) {
  for (Track& t : tracks_)
    if (t.clip.get() == clip) t.playing = false;
}

void ClipMixer::StopAll() {
  for (Track& t : tracks_) t.playing = false;
}

void ClipMixer::SetTime(const AnimationClip* clip, double seconds) {
  for (Track& t : tracks_)
    if (t.clip.get() == clip) t.time = seconds;
}

bool ClipMixer::IsPlaying(const AnimationClip* clip) const {
  const Track* t = FindTrack(clip);
  return t && t->playing;
}

bool ClipMixer::Alone(const AnimationClip* clip) const {
  bool found = false;
  for (const Track& t : tracks_) {
    if (!t.playing) continue;
    if (t.clip.get() != clip || t.weight != 1 || t.target != 1 || t.rate != 0) return false;
    found = true;
  }
  return found;
}

bool ClipMixer::AnyPlaying() const {
  return std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.playing; });
}

bool ClipMixer::Fading() const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [](const Track& t) { return t.playing && t.weight != t.target; });
}

double ClipMixer::Time(const AnimationClip* clip) const {
  const Track* t = FindTrack(clip);
  return t && t->playing ? t->time : 0.0;
}

void ClipMixer::Tick(float dt, Object& root, bool pose) {
  owed_ = -1;  // this Tick's pose takes the place of the last one's
  float total = 0;
  for (Track& t : tracks_) {
    if (!t.playing) continue;
    Advance(t, dt);
    if (!t.bound) Bind(t, root);
    total += t.weight;
  }
  if (total <= 0) return Retire();
  Track* alone = nullptr;
  int weighted = 0;
  for (Track& t : tracks_)
    if (t.playing && t.weight > 0) {
      alone = &t;
      ++weighted;
    }
  if (weighted == 1 && alone->ordered) {
    // Alone and steady, the clip writes the same properties at every Tick, so a later pose
    // covers all of this one's.
    if (!pose && Alone(alone->clip.get()))
      owed_ = int(alone - tracks_.data());
    else
      PoseAlone(*alone, total);
    return Retire();
  }
  for (Target& g : targets_) {
    g.position = g.scale = Vec3(0);
    g.rotation = Quat(0, 0, 0, 0);
    g.positionWeight = g.rotationWeight = g.scaleWeight = 0;
  }
  for (Track& t : tracks_)
    if (t.playing && t.weight > 0) Accumulate(t);
  Write(total);
  Retire();
}

void ClipMixer::Advance(Track& t, float dt) {
  t.time += dt;
  if (t.weight < t.target) t.weight = std::min(t.target, t.weight + t.rate * dt);
  if (t.weight > t.target) t.weight = std::max(t.target, t.weight - t.rate * dt);
  if (std::abs(t.weight - t.target) < 1e-5f) t.weight = t.target;  // float steps end exactly
}

void ClipMixer::Bind(Track& t, Object& root) {
  t.bound = true;
  for (const AnimationClip::Curve& c : t.clip->curves) {
    Object* o = c.path.empty() ? &root : root.FindPath(c.path);
    if (!o)
      LogLine("animation '", t.clip->name, "' on '", root.Path(), "': no object at '", c.path, "'");
    t.slots.push_back(o ? SlotOf(o) : -1);
  }
  t.turns.assign(t.slots.size(), Turns{});
  int last = -1;
  t.ordered = true;
  for (int slot : t.slots) {
    if (slot < 0) continue;
    if (slot <= last) t.ordered = false;
    last = slot;
  }
}

int ClipMixer::SlotOf(Object* object) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].object.Get() == object) return int(i);
  Target g{};
  g.object = object;
  g.restPosition = object->LocalPosition();
  g.restRotation = object->LocalRotation();
  g.restScale = object->LocalScale();
  targets_.push_back(g);
  return int(targets_.size() - 1);
}

// FromEuler, term by term, with each axis's quaternion kept while its angle holds (compared
// bit for bit: -0 and 0 give quaternions that differ in a sign).
Quat ClipMixer::Turns::Of(Vec3 angles) {
  static const Vec3 kAxes[3] = {kRight, kUp, kForward};
  for (int a = 0; a < 3; ++a) {
    if (known[a] && std::memcmp(&degrees[a], &angles[a], sizeof(float)) == 0) continue;
    degrees[a] = angles[a];
    about[a] = AngleAxis(angles[a], kAxes[a]);
    known[a] = true;
  }
  return about[1] * about[0] * about[2];
}

void ClipMixer::Accumulate(Track& t) {
  const AnimationClip& clip = *t.clip;
  const float at = clip.LocalTime(t.time);
  const float w = t.weight;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    if (t.slots[i] < 0) continue;
    const AnimationClip::Curve& c = clip.curves[i];
    Target& g = targets_[size_t(t.slots[i])];
    if (!c.position.empty()) {
      g.position += w * AnimationClip::Sample(c.position, at);
      g.positionWeight += w;
    }
    if (!c.rotation.empty()) {
      const Quat q = t.turns[i].Of(AnimationClip::Sample(c.rotation, at));
      g.rotation += w * Aligned(q, g.rotationWeight > 0 ? g.rotation : q);
      g.rotationWeight += w;
    }
    if (!c.scale.empty()) {
      g.scale += w * AnimationClip::Sample(c.scale, at);
      g.scaleWeight += w;
    }
  }
}

namespace {

// The weighted sum of what the clips gave, with the rest pose counting for the weight left.
Vec3 Mixed(Vec3 sum, float weight, Vec3 rest, float total) {
  return (sum + (total - weight) * rest) / total;
}

Quat Mixed(Quat sum, float weight, Quat restRotation, float total) {
  const Quat rest = Aligned(restRotation, sum);
  return glm::normalize(sum + (total - weight) * rest);
}

}  // namespace

// A property some playing clip animates takes the weighted mean of the clips' values; the
// clips that leave it alone count with the object's own pose from before it was animated,
// so a fade into a clip without that property eases it back instead of freezing it.
void ClipMixer::Write(float total) {
  for (Target& g : targets_) {
    Object* o = g.object.Get();
    if (!o) continue;
    if (g.positionWeight > 0)
      o->SetLocalPosition(Mixed(g.position, g.positionWeight, g.restPosition, total));
    if (g.rotationWeight > 0)
      o->SetLocalRotation(Mixed(g.rotation, g.rotationWeight, g.restRotation, total));
    if (g.scaleWeight > 0) o->SetLocalScale(Mixed(g.scale, g.scaleWeight, g.restScale, total));
  }
}

// One clip alone, each of its objects animated by one curve: the sums of Accumulate and Write
// term by term, without the tables of every target.
void ClipMixer::PoseAlone(Track& t, float total) {
  const AnimationClip& clip = *t.clip;
  const float at = clip.LocalTime(t.time);
  const float w = t.weight;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    if (t.slots[i] < 0) continue;
    const AnimationClip::Curve& c = clip.curves[i];
    const Target& g = targets_[size_t(t.slots[i])];
    Object* o = g.object.Get();
    if (!o) continue;
    // Each sum starts from zero, as a target's does in Accumulate.
    if (!c.position.empty())
      o->SetLocalPosition(
          Mixed(Vec3(0) + w * AnimationClip::Sample(c.position, at), w, g.restPosition, total));
    if (!c.rotation.empty())
      o->SetLocalRotation(
          Mixed(Quat(0, 0, 0, 0) + w * t.turns[i].Of(AnimationClip::Sample(c.rotation, at)), w,
                g.restRotation, total));
    if (!c.scale.empty())
      o->SetLocalScale(
          Mixed(Vec3(0) + w * AnimationClip::Sample(c.scale, at), w, g.restScale, total));
  }
}

void ClipMixer::PoseOwed() {
  if (owed_ < 0) return;
  Track& t = tracks_[size_t(owed_)];
  owed_ = -1;
  PoseAlone(t, t.weight);
}

// Clips faded out, and "once" clips that have shown their last pose, stop here.
void ClipMixer::Retire() {
  for (Track& t : tracks_) {
    if (!t.playing) continue;
    if (t.target == 0 && t.weight <= 0) t.playing = false;
    const bool once = t.clip->wrap == AnimationClip::Wrap::Once;
    if (once && onceStops_ && t.time >= t.clip->length) t.playing = false;
  }
}

}  // namespace engine
