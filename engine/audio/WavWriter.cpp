/*
 * Streams 16-bit mono samples to disk behind a 44-byte header whose sizes come from the number of
 * samples written so far. The constructor writes that header with no data to reserve its place,
 * Write appends after it, and UpdateHeader and Close go back to rewrite it. A null file_ means
 * recording has ended, by Close, a full file or a failed write, and Write, UpdateHeader and Close
 * then do nothing.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A RIFF file counts its size in 32 bits.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = v >> 8;
}
}  // namespace

WavWriter::WavWriter(const std::string& path, int rate) : path_(path), rate_(rate) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_)
    throw std::runtime_error("cannot write sound to '" + path + "': " + std::strerror(errno));
  WriteHeader();
}

WavWriter::~WavWriter() {
  Close();
}

void WavWriter::WriteHeader() {
  const uint32_t dataBytes = uint32_t(samples_ * 2);
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);  // PCM format block
  Put16(h + 20, 1);   // PCM
  Put16(h + 22, 1);   // mono
  Put32(h + 24, uint32_t(rate_));
  Put32(h + 28, uint32_t(rate_ * 2));  // bytes per second
  Put16(h + 32, 2);                    // bytes per frame
  Put16(h + 34, 16);                   // bits per sample
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  // The second seek goes back to the end, so that the next Write appends instead of overwriting
  // the first samples.
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, 44, file_) != 44 ||
      std::fseek(file_, 0, SEEK_END) != 0)
    Failed("header");
}

void WavWriter::Write(const int16_t* samples, size_t count) {
  if (!file_ || count == 0) return;
  // A block that would pass the limit is dropped whole, not split; the largest total is 2147483629
  // samples.
  if ((samples_ + count) * 2 > kMaxDataBytes) {
    LogLine("sound file '", path_, "' is full (4 GB); the rest of the run is not recorded");
    Close();
    return;
  }
  unsigned char buf[4096];
  size_t done = 0;
  // The buffer holds 2048 samples, so 5000 go out as 2048, 2048 and 904.
  while (done < count) {  // little-endian on every host
    const size_t n = std::min(count - done, sizeof(buf) / 2);
    for (size_t i = 0; i < n; ++i) Put16(buf + 2 * i, uint16_t(samples[done + i]));
    if (std::fwrite(buf, 2, n, file_) != n) return Failed("samples");
    done += n;
  }
  samples_ += count;
}

void WavWriter::UpdateHeader() {
  if (!file_) return;
  WriteHeader();
  // WriteHeader may have failed and cleared file_, hence the second test.
  if (file_ && std::fflush(file_) != 0) Failed("flush");
}

void WavWriter::Close() {
  if (!file_) return;
  WriteHeader();
  if (file_ && std::fclose(file_) != 0) LogLine("sound file '", path_, "': closing failed");
  file_ = nullptr;
}

void WavWriter::Failed(const char* what) {
  // Logged before fclose, which may change errno.
  LogLine("sound file '", path_, "': writing the ", what, " failed (", std::strerror(errno),
          "); the rest of the run is not recorded");
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
