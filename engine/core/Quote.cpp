/*
 * Turns arbitrary bytes into printable ASCII for messages. Quote counts its limit in input bytes,
 * OneLine in output characters.
 */
#include "engine/core/Quote.h"

namespace engine {

std::string Quote(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  const bool cut = text.size() > limit;
  // Unsigned, so that a byte such as 0xe9 indexes kHex with 14 and 9, not with a negative number.
  for (unsigned char c : cut ? text.substr(0, limit) : text) {
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += cut ? "'... (" + std::to_string(text.size()) + " bytes)" : "'";
  return out;
}

std::string OneLine(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Tested before each input byte, so an escape is never split but may pass the limit by three.
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
