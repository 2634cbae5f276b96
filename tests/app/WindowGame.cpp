/*
 * Runs the game as a child process, finds its window through xdotool and steers it with pointer
 * events, while its trace file is parsed into JSON lines. Launch must come first: it sets the
 * folder, process id and window id that the other calls use. Latest picks up new whole lines and
 * WaitFor polls it until a condition holds. Close or the destructor ends the child and reaps it.
 */
#include "tests/app/WindowGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

namespace apptest {

namespace {

using Clock = std::chrono::steady_clock;

// Yields standard output only. The exit status from pclose is dropped, so a failed command shows
// up as empty or short text.
std::string Capture(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

// Waits up to `seconds` for the child to end: its exit code, or nullopt-like -2 if it runs on.
int WaitExit(pid_t pid, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    int status = 0;
    // WNOHANG returns at once while the child runs, which leaves the time limit to this loop. A
    // child ended by a signal has no exit code and gives -1. Success also reaps the child, so its
    // pid must not be used again.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -2;
}

}  // namespace

bool WindowGame::Server(std::string& error) {
  static std::unique_ptr<platformtest::XvfbServer> server;
  static std::string startError;
  // The statics last for the whole process: after a failed start, later calls get the same false
  // and the same reason without another attempt.
  static bool tried = false;
  if (!tried) {
    tried = true;
    server = std::make_unique<platformtest::XvfbServer>();
    if (!server->Start(startError)) server.reset();
  }
  error = startError;
  return server != nullptr;
}

WindowGame::~WindowGame() {
  // Close leaves -1 here, and kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool WindowGame::Launch(const std::string& name, const std::vector<std::string>& args,
                        std::string& error, const std::vector<std::string>& env) {
  // The folder is emptied first, so no save or trace of a former run is taken for this one's.
  folder_ = testsupport::TempDir() / name;
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::vector<std::string> argv{DASHPILE_BINARY,
                                "--size",
                                std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                "--store",
                                StorePath().string(),
                                "--analytics",
                                (folder_ / "events.jsonl").string(),
                                "--audio",
                                "none",
                                "--trace",
                                (folder_ / "trace.jsonl").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string log = (folder_ / "output.txt").string();
  pid_ = fork();
  if (pid_ == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    // In a sanitized build the windowed game's X, GL and D-Bus libraries leave allocations
    // whose stacks stop inside the sanitizer's own frames, so no library suppression can name
    // them; our code's leaks are checked by the in-process and headless runs.
    if (const char* lsan = getenv("LSAN_OPTIONS"))
      setenv("LSAN_OPTIONS", (std::string(lsan) + ":detect_leaks=0").c_str(), 1);
    for (const std::string& setting : env) {
      // Split at the first '=', so A=b=c sets A to "b=c".
      const size_t eq = setting.find('=');
      setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    // Reached only when execv fails. _exit keeps the forked copy from running the test program's
    // exit handlers or flushing its buffers twice.
    _exit(127);
  }
  if (pid_ < 0) {
    error = "cannot start dashpile";
    return false;
  }
  // The window is there once xdotool finds it by the game's process id.
  const std::string found = Capture("timeout 30 xdotool search --sync --onlyvisible --pid " +
                                    std::to_string(pid_) + " 2>/dev/null");
  // strtoul takes the first id if several are printed, and gives 0 for empty output.
  window_ = std::strtoul(found.c_str(), nullptr, 10);
  if (window_ == 0) {
    error = "the game's window did not come up; it printed:\n" + Output();
    return false;
  }
  if (WaitFor([](const Json&) { return true; }, 30).is_null()) {
    error = "the game wrote no trace line; it printed:\n" + Output();
    return false;
  }
  return true;
}

const WindowGame::Json& WindowGame::Latest() {
  std::ifstream in(folder_ / "trace.jsonl", std::ios::binary);
  in.seekg(std::streamoff(readTo_));
  std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  for (size_t nl; (nl = chunk.find('\n', start)) != std::string::npos; start = nl + 1)
    lines_.push_back(Json::parse(chunk.substr(start, nl - start)));
  // Moves past whole lines only. After {"a":1}, a newline and a half-written {"b", readTo_ grows
  // by 8 and the half line is read again next time.
  readTo_ += start;
  // The reference points into lines_, so a later read that appends may invalidate it; copy what
  // must last.
  return lines_.empty() ? none_ : lines_.back();
}

WindowGame::Json WindowGame::WaitFor(const std::function<bool(const Json&)>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // Lines read before this call are not tested, but those written and not yet read are.
  size_t seen = lines_.size();
  do {
    Latest();
    for (; seen < lines_.size(); ++seen)
      if (done(lines_[seen])) return lines_[seen];
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < end && WaitExit(pid_, 0) == -2);
  return nullptr;
}

bool WindowGame::Pointer(engine::Vec2 at, const std::string& action) {
  // The trace counts y from the bottom and xdotool from the top; adding 0.5 rounds. A spot at
  // (270, 300) becomes (270, 660).
  const int x = int(at.x + 0.5f), y = int(float(kHeight) - at.y + 0.5f);
  return platformtest::Run("xdotool mousemove --window " + std::to_string(window_) + " " +
                           std::to_string(x) + " " + std::to_string(y) + " " + action) == 0;
}

bool WindowGame::Click(engine::Vec2 at) {
  return Pointer(at, "click 1");
}
bool WindowGame::PressAndHold(engine::Vec2 at) {
  return Pointer(at, "mousedown 1");
}
// The button goes up wherever the pointer now stands.
bool WindowGame::Release() {
  return platformtest::Run("xdotool mouseup 1") == 0;
}

int WindowGame::Close() {
  if (pid_ <= 0) return -1;
  std::string error;
  platformtest::RequestClose(window_, error);
  int code = WaitExit(pid_, 20);
  if (code == -2) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    code = -1;
  }
  // Forgetting the reaped pid keeps the destructor and a second Close from signalling a process
  // that has since been given the same number.
  pid_ = -1;
  // Picks up the lines written while the game was shutting down.
  Latest();
  return code;
}

std::string WindowGame::Output() const {
  std::ifstream in(folder_ / "output.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes the first match in the trace's order and leaves `at` untouched when it returns false.
bool ButtonCentre(const nlohmann::json& line, const std::string& operation, engine::Vec2& at) {
  const auto ui = line.find("ui");
  if (ui == line.end() || !ui->is_object() || !ui->contains("buttons")) return false;
  for (const auto& b : (*ui)["buttons"]) {
    if (b.value("operation", "") != operation) continue;
    at = {b["x"].get<float>(), b["y"].get<float>()};
    return true;
  }
  return false;
}

std::string PanelOf(const nlohmann::json& line) {
  const auto ui = line.find("ui");
  if (ui == line.end() || !ui->is_object()) return "";
  // A missing, null or non-text panel counts as none.
  const auto panel = ui->find("panel");
  return panel != ui->end() && panel->is_string() ? panel->get<std::string>() : "";
}

}  // namespace apptest
