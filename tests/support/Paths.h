#pragma once
// Where the tests find the source tree and the game's executable. Every test and benchmark
// source gets this header first (the build force-includes it), so the absolute folders of one
// checkout appear in a single object only and the rest compile the same in any folder.

#include "engine/core/AssetsDir.h"

namespace testpaths {
const char* SourceDir();
const char* Binary();
}  // namespace testpaths

#define DASHPILE_ASSETS_DIR (::engine::AssetsDir())
#define DASHPILE_SOURCE_DIR (::testpaths::SourceDir())
#define DASHPILE_BINARY (::testpaths::Binary())
