#pragma once
// What tells one build of the running program from another: the linker's build id of the
// executable (a hash of everything linked into it), as hex. Files that keep what this code
// computed (built meshes) carry it, so that another build never takes them for its own.
#include <string>

namespace engine {

// Empty when the program carries none: nothing may then be kept on its word.
const std::string& ProgramBuild();

}  // namespace engine
