#pragma once
// Whether this build can start threads. The browser build runs on the page's main thread
// alone (threads there would need a cross-origin isolated page); work that a desktop build
// hands to a thread runs in place there.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
