#pragma once
// Quoting outside input (scene text, script lines, command-line values, store keys) inside a
// message: at most `limit` bytes of it in single quotes, with every byte that is not printable
// ASCII written as \xHH (quote and backslash escaped too), and a cut marked with "...", so that
// a message stays one short line and a hostile file cannot drive the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuoteLimit = 80;

std::string Quote(std::string_view text, std::size_t limit = kQuoteLimit);

// A whole message made safe for one line of a terminal: every byte that is not printable ASCII
// (line breaks too) written as \xHH, and the text cut to `limit` bytes with "...". For
// messages built by a library around outside input it cannot quote (command-line parsing).
std::string OneLine(std::string_view text, std::size_t limit = 400);

}  // namespace engine
