#pragma once
// Matches a request to its command, runs it where the table says and answers it exactly once.

#include "bridge/command_table.h"
#include "bridge/outcome.h"
#include "bridge/pending_reply.h"

#include <functional>
#include <string>

namespace vellux::bridge {

// Runs work away from the main thread and answers its reply on the main thread.
class TaskRunner {
 public:
  // What a worker hands back to be done on the main thread.
  using MainThreadStep = std::function<void()>;

  virtual ~TaskRunner() = default;
  // `work` runs where `where` says; its outcome answers `reply` on the main thread. A reply the runner
  // drops (at exit, say) answers on its own, still on the main thread.
  virtual void run(RunsOn where, std::function<Outcome()> work, PendingReply reply) = 0;
  // `work` runs on a worker of the pool; the step it returns then runs on the main thread. Nothing runs
  // there when `work` throws or the runner stops first.
  virtual void runThenOnMain(std::function<MainThreadStep()> work) = 0;
};

// "Command NAME not allowed by ACL": the answer to anything outside the page's permissions.
std::string notAllowedMessage(const std::string& name);

// The one way from a request to its command, for the commands and the window's operations alike.
class Dispatcher {
 public:
  Dispatcher(const CommandTable& table, TaskRunner& runner) : table_(table), runner_(runner) {}

  // Answers `reply` exactly once: at once for main-thread commands and refusals, later (on the main
  // thread) for everything else.
  void dispatch(const std::string& name, json args, PendingReply reply) const;

  // Runs a command to completion on the calling thread, wherever the table would run it.
  Outcome runNow(const std::string& name, const json& args) const;

  // The runner the commands run on.
  TaskRunner& runner() const { return runner_; }

 private:
  const CommandTable& table_;
  TaskRunner& runner_;
};

}  // namespace vellux::bridge
