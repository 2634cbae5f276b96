#pragma once

namespace engine {

// The folder the game's scene files, objects and fonts are read from. It is set when the
// game is built (the source tree's assets folder) and kept out of every other compile, so
// that a build in another folder compiles the same objects.
const char* AssetsDir();

}  // namespace engine
