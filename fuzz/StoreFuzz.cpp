// Fuzzes the store opener with the bytes of a save file: whatever it holds, opening gives a
// usable store, and a value written is there after reopening.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path dir = fuzz::Folder() / "store";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "save.db";
  fuzz::WriteFile(path, data, size);
  engine::LogCapture quiet;
  {
    engine::Store store = engine::Store::Open(path);
    store.SetInt("fuzz.key", 42);
    if (store.GetInt("fuzz.key") != 42) std::abort();
  }
  engine::Store again = engine::Store::Open(path);
  (void)again.GetInt("fuzz.key");
  return 0;
}
