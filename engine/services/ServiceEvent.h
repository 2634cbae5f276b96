#pragma once
// The events a platform service raises (an ad loaded, a login finished) and the handlers the
// game hangs on them. A handler stays subscribed as long as its Subscription lives, so a
// component that keeps its subscriptions as members is never called after it is destroyed.
// Services raise their events from the service hub's frame start (ServiceHub), never from
// inside a call the game made.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// Removes its handler when destroyed or reset. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, {})();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const int id = nextId_++;
    (*handlers_)[id] = std::move(handler);
    std::weak_ptr<std::map<int, Handler>> handlers = handlers_;
    return Subscription([handlers, id] {
      if (auto h = handlers.lock()) h->erase(id);
    });
  }

  // Calls every handler subscribed when the call began; one that a handler removes meanwhile
  // is skipped.
  void Emit(const Args&... args) const {
    std::vector<int> ids;
    for (auto& [id, fn] : *handlers_) ids.push_back(id);
    for (int id : ids) {
      auto it = handlers_->find(id);
      if (it == handlers_->end()) continue;
      Handler fn = it->second;  // a handler may unsubscribe itself
      fn(args...);
    }
  }

  size_t HandlerCount() const { return handlers_->size(); }

 private:
  std::shared_ptr<std::map<int, Handler>> handlers_ = std::make_shared<std::map<int, Handler>>();
  int nextId_ = 0;
};

// Wraps a completion handler so that it does nothing once `owner` (a component, an object) is
// gone: a sign-in that completes after a scene reload does not reach the old scene.
template <class... Args>
std::function<void(Args...)> BoundTo(const Tracked& owner, std::function<void(Args...)> fn) {
  return [token = owner.Token(), fn = std::move(fn)](Args... args) {
    if (!token.expired()) fn(args...);
  };
}

}  // namespace engine
