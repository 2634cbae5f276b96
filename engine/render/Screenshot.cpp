/*
 * Encodes RGBA pixels to PNG in memory and writes the bytes to disk. The two request functions
 * only append to the world's ScreenshotQueue and neither draw nor save anything themselves.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::vector<uint8_t> EncodePng(const Picture& picture) {
  std::vector<uint8_t> out;
  // The byte count must match exactly, for example 16 bytes for 2 by 2 pixels, because the encoder
  // reads height rows of width * 4 bytes without knowing the vector's size.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
    return out;
  auto write = [](void* ctx, void* data, int size) {
    auto* bytes = static_cast<uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(ctx)->insert(static_cast<std::vector<uint8_t>*>(ctx)->end(),
                                                    bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(write, &out, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4))
    out.clear();
  return out;
}

bool SavePngFile(const std::string& path, const Picture& picture) {
  std::vector<uint8_t> bytes = EncodePng(picture);
  if (bytes.empty()) {
    LogLine("screenshot '", path, "' not written: there is no picture to encode");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffered bytes, so the check has to come after it. A failed open or write
  // also leaves the stream failed until then.
  out.close();
  if (!out) {
    LogLine("screenshot '", path, "' could not be written");
    return false;
  }
  return true;
}

void RequestScreenshot(World& world, const std::string& path) {
  world.GetSystem<ScreenshotQueue>().pending.push_back({path, nullptr});
}

void RequestPicture(World& world, std::function<void(const Picture&)> done) {
  world.GetSystem<ScreenshotQueue>().pending.push_back({"", std::move(done)});
}

}  // namespace engine
