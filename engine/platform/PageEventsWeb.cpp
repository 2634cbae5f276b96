// What the page tells the game beyond SDL's own events. The phone's back gesture (or key)
// reaches a page as a step back in its history; the page's start-up script keeps one entry to
// step back from and hands each step here, where it becomes the back key the game knows
// (Escape), pressed and released.
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>

namespace {

void PushEscape(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dashpile_page_back() {
  PushEscape(SDL_KEYDOWN);
  PushEscape(SDL_KEYUP);
}
