#include "engine/render/OffscreenContext.h"

namespace engine {

// A page draws into its canvas only: there is no EGL in the browser.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& error) {
  error = "the browser has no off-screen OpenGL";
  return nullptr;
}

// Never made: Create() makes none.
OffscreenContext::~OffscreenContext() = default;

bool OffscreenContext::MakeCurrent() {
  return display_ && context_;
}

}  // namespace engine
