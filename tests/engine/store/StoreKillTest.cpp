#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestFiles.h"

namespace {

using engine::Store;

std::string KeyFor(std::int64_t i) {
  return "run.key." + std::to_string(i);
}
std::int64_t ValueFor(std::int64_t i) {
  return i * 7919 - 3;
}

// The child writes key after key forever and sends the index of each write down the pipe once
// SetInt has returned true for it: everything it sent is a write the game was told is saved.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, std::int64_t first,
                                   int ackFd) {
  Store store = Store::Open(path);
  if (!store.HasPersistence()) _exit(2);
  for (std::int64_t i = first;; ++i) {
    if (!store.SetInt(KeyFor(i), ValueFor(i)) || !store.SetInt("run.last", i)) _exit(3);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

struct KilledRun {
  std::int64_t lastAck = -1;
  bool killedBySignal = false;
};

// Runs a writer, waits for `acks` acknowledgements, kills it with SIGKILL mid-run and collects
// every acknowledgement it managed to send before dying.
KilledRun RunAndKill(const std::filesystem::path& path, std::int64_t first, int acks) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    WriteUntilKilled(path, first, fds[1]);
  }
  close(fds[1]);
  KilledRun run;
  int received = 0;
  std::int64_t index;
  pollfd waitFor{fds[0], POLLIN, 0};
  while (poll(&waitFor, 1, 20000) == 1 && read(fds[0], &index, sizeof index) == sizeof index) {
    run.lastAck = index;
    if (++received == acks) kill(child, SIGKILL);
  }
  close(fds[0]);
  kill(child, SIGKILL);  // in case it hung before enough acknowledgements
  int status = 0;
  waitpid(child, &status, 0);
  run.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

TEST(StoreKill, KilledWriterLosesNoAcknowledgedWrite) {
  storetest::TempDir dir;
  const auto path = dir / "save.db";
  std::int64_t next = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> acknowledged;
  // Several rounds on one file: each reopen also recovers the log the previous victim left.
  for (int acks : {1, 37, 400, 1500, 3000}) {
    SCOPED_TRACE("killed after " + std::to_string(acks) + " acknowledged writes");
    KilledRun run = RunAndKill(path, next, acks);
    ASSERT_TRUE(run.killedBySignal) << "the writer stopped on its own";
    ASSERT_GE(run.lastAck, next + acks - 1);
    acknowledged.emplace_back(next, run.lastAck);

    engine::LogCapture log;
    Store store = Store::Open(path);
    ASSERT_TRUE(store.HasPersistence());
    EXPECT_TRUE(log.Lines().empty()) << storetest::Joined(log);
    EXPECT_TRUE(storetest::FilesStartingWith(dir.Path(), "save.db.corrupt").empty());
    for (auto [first, last] : acknowledged)
      for (std::int64_t i = first; i <= last; ++i)
        ASSERT_EQ(store.GetInt(KeyFor(i), -1), ValueFor(i)) << "lost acknowledged write " << i;
    // The write after the last acknowledgement may or may not have landed; nothing past it can.
    EXPECT_FALSE(store.HasKey(KeyFor(run.lastAck + 2)));
    EXPECT_GE(store.GetInt("run.last"), run.lastAck);
    next = run.lastAck + 2;
  }
}

}  // namespace
