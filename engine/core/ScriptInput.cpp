/*
 * Turns a text script into events keyed by frame number and replays them into an Input. Parse
 * works line by line and throws ScriptError at the first line it can't accept, so it returns a
 * script only when the whole text is valid. FromFile adds just the reading of the file. Feed then
 * looks up one frame and forwards its events in file order, with no further checks.
 */
#include "engine/core/ScriptInput.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Quote.h"

namespace engine {

namespace {

// A finite pixel coordinate; `word` keeps what was read, for the message.
bool ReadNumber(std::istringstream& in, float& out, std::string& word) {
  // A read past the end of the line leaves the string as it was, so it is cleared first. For "down
  // 270" the missing Y then gives an empty word, and the message has no "found" part.
  word.clear();
  if (!(in >> word)) return false;
  try {
    size_t used = 0;
    out = std::stof(word, &used);
    // stof stops at the first character it can't use: "270px" gives 3 used of 5 and is refused. It
    // also accepts "inf" and "nan", hence isfinite.
    return used == word.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// "+SECONDS" or "-SECONDS": a sign, then a finite number of at most kMaxClockStep.
bool ReadClockStep(std::istringstream& in, double& out, std::string& word) {
  word.clear();
  // The sign is required, so "1200" is refused although stod could read it.
  if (!(in >> word) || (word[0] != '+' && word[0] != '-')) return false;
  try {
    size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out) &&
           std::fabs(out) <= ScriptInput::kMaxClockStep;
  } catch (...) {
    return false;
  }
}

}  // namespace

ScriptInput ScriptInput::Parse(const std::string& text, const std::string& sourceName) {
  ScriptInput script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in a message matches the file.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string frameWord, verb;
    if (!(in >> frameWord)) continue;  // blank or comment
    auto fail = [&](const std::string& why) {
      throw ScriptError(sourceName + ": line " + std::to_string(number) + ": " + why);
    };
    // Stays -1 when stol throws, for text or a number too large for long. "12a" is set back to -1,
    // since only two of its three characters were used.
    long frame = -1;
    try {
      size_t used = 0;
      frame = std::stol(frameWord, &used);
      if (used != frameWord.size()) frame = -1;
    } catch (...) {
    }
    if (frame < 0)
      fail("expected a frame number (a whole number from 0), found " + Quote(frameWord));
    if (!(in >> verb)) fail("expected an event after the frame number");
    Event e{};
    if (verb == "down" || verb == "move") {
      e.kind = verb == "down" ? Event::Kind::Down : Event::Kind::Move;
      std::string word;
      if (!ReadNumber(in, e.position.x, word) || !ReadNumber(in, e.position.y, word))
        fail("'" + verb + "' needs pixel coordinates X Y (finite numbers, like 270 300)" +
             (word.empty() ? std::string() : ", found " + Quote(word)));
    } else if (verb == "up") {
      e.kind = Event::Kind::Up;
    } else if (verb == "keydown" || verb == "keyup") {
      e.kind = verb == "keydown" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
      std::string name;
      if (!(in >> name)) fail("'" + verb + "' needs a key name");
      auto key = KeyFromName(name);
      if (!key) fail("unknown key " + Quote(name) + " (space, return, escape, v)");
      e.key = *key;
    } else if (verb == "focus") {
      std::string what;
      in >> what;
      if (what == "lost")
        e.kind = Event::Kind::FocusLost;
      else if (what == "gained")
        e.kind = Event::Kind::FocusGained;
      else
        fail("'focus' must be followed by 'lost' or 'gained'");
    } else if (verb == "clock") {
      e.kind = Event::Kind::Clock;
      std::string word;
      if (!ReadClockStep(in, e.seconds, word))
        fail("'clock' needs seconds with a sign, like +1200 or -60 (at most a hundred years)" +
             (word.empty() ? std::string() : ", found " + Quote(word)));
    } else {
      fail("unknown event " + Quote(verb) + " (down, move, up, keydown, keyup, focus, clock)");
    }
    std::string extra;
    if (in >> extra) fail("unexpected " + Quote(extra) + " at the end of the line");
    // Equal keys in a multimap keep their insertion order, so events of one frame stay in file
    // order, while the frames themselves may come in any order in the text.
    script.events_.emplace(frame, e);
  }
  return script;
}

ScriptInput ScriptInput::FromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ScriptError(path + ": cannot open the file");
  std::stringstream buf;
  buf << in.rdbuf();
  return Parse(buf.str(), path);
}

void ScriptInput::Feed(long frame, Input& input) {
  // A frame without events gives an empty range. Nothing is removed, so feeding the same frame
  // again replays it.
  auto [begin, end] = events_.equal_range(frame);
  for (auto it = begin; it != end; ++it) {
    const Event& e = it->second;
    switch (e.kind) {
      case Event::Kind::Down:
        input.PressPointer(e.position);
        break;
      case Event::Kind::Move:
        input.MovePointer(e.position);
        break;
      case Event::Kind::Up:
        input.ReleasePointer();
        break;
      case Event::Kind::KeyDown:
        input.PressKey(e.key);
        break;
      case Event::Kind::KeyUp:
        input.ReleaseKey(e.key);
        break;
      case Event::Kind::FocusLost:
        input.ChangeFocus(false);
        break;
      case Event::Kind::FocusGained:
        input.ChangeFocus(true);
        break;
      case Event::Kind::Clock:
        input.AdvanceClock(e.seconds);
        break;
    }
  }
}

}  // namespace engine
