#include "engine/core/ProgramBuild.h"

#include <elf.h>
#include <link.h>

#include <cstring>

namespace engine {

namespace {

// The GNU build id note among the notes from `at` to `end`, as hex; empty without one.
std::string BuildIdIn(const char* at, const char* end) {
  auto align = [](size_t n) { return (n + 3) & ~size_t(3); };
  while (size_t(end - at) >= sizeof(ElfW(Nhdr))) {
    ElfW(Nhdr) note;
    std::memcpy(&note, at, sizeof note);
    const char* name = at + sizeof note;
    const char* desc = name + align(note.n_namesz);
    if (note.n_namesz > size_t(end - name) || note.n_descsz > size_t(end - desc)) return {};
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
      static constexpr char kHex[] = "0123456789abcdef";
      std::string hex;
      for (size_t i = 0; i < note.n_descsz; ++i) {
        const auto byte = static_cast<unsigned char>(desc[i]);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
      }
      return hex;
    }
    at = desc + align(note.n_descsz);
  }
  return {};
}

std::string ReadProgramBuild() {
  std::string found;
  // The first object the loader lists is the executable itself.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        auto& id = *static_cast<std::string*>(out);
        for (int i = 0; i < info->dlpi_phnum && id.empty(); ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
          id = BuildIdIn(at, at + ph.p_memsz);
        }
        return 1;  // the executable only
      },
      &found);
  return found;
}

}  // namespace

const std::string& ProgramBuild() {
  static const std::string build = ReadProgramBuild();
  return build;
}

}  // namespace engine
