/*
 * Turns the presses, moves and releases that sources report into held states and edges that last
 * until the next BeginFrame.
 */
#include "engine/core/Input.h"

namespace engine {

std::optional<Key> KeyFromName(std::string_view name) {
  if (name == "space") return Key::Space;
  if (name == "return") return Key::Return;
  if (name == "escape") return Key::Escape;
  if (name == "v") return Key::V;
  return std::nullopt;
}

void Input::BeginFrame() {
  // A captured press stays captured through the frame of its release, so the game sees no went-up
  // edge for it.
  if (!held_) captured_ = false;
  wentDown_ = wentUp_ = false;
  for (auto& k : keys_) k.wentDown = k.wentUp = false;
}

void Input::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::PressPointer(Vec2 position) {
  position_ = position;
  // A repeated press while held moves the pointer but gives no second edge.
  if (!held_) wentDown_ = true;
  held_ = true;
}

void Input::MovePointer(Vec2 position) {
  position_ = position;
}

void Input::ReleasePointer() {
  if (held_) wentUp_ = true;
  held_ = false;
}

void Input::PressKey(Key k) {
  auto& s = keys_[Index(k)];
  if (!s.held) s.wentDown = true;
  s.held = true;
}

void Input::ReleaseKey(Key k) {
  auto& s = keys_[Index(k)];
  if (s.held) s.wentUp = true;
  s.held = false;
}

std::vector<bool> Input::TakeFocusChanges() {
  std::vector<bool> out;
  // The swap empties the list, so each change is handed out once.
  out.swap(focusChanges_);
  return out;
}

}  // namespace engine
