#pragma once
// A mono 16-bit PCM WAV file written as it goes. The header's sizes are rewritten by
// UpdateHeader() and on Close() / destruction, so the file stays readable when the writer
// goes away without an explicit close.
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
 public:
  // Throws std::runtime_error naming the file and the reason.
  WavWriter(const std::string& path, int rate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void Write(const int16_t* samples, size_t count);
  void UpdateHeader();
  void Close();
  long Samples() const { return long(samples_); }

 private:
  void WriteHeader();
  void Failed(const char* what);

  std::string path_;
  int rate_;
  std::FILE* file_ = nullptr;
  uint64_t samples_ = 0;
};

}  // namespace engine
