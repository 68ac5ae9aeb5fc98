#pragma once
// Matches a request to its command, runs it where the table says and hands back exactly one answer.

#include "bridge/command_table.h"
#include "bridge/outcome.h"

#include <functional>
#include <string>

namespace vellux::bridge {

using Reply = std::function<void(Outcome)>;

// Runs work away from the main thread and delivers its outcome back on the main thread.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void run(RunsOn where, std::function<Outcome()> work, Reply done) = 0;
};

// "Command NAME not allowed by ACL": the answer to anything outside the page's permissions.
std::string notAllowedMessage(const std::string& name);

class Dispatcher {
 public:
  Dispatcher(const CommandTable& table, TaskRunner& runner) : table_(table), runner_(runner) {}

  // Answers through `reply` exactly once: at once for main-thread commands and refusals,
  // later (on the main thread) for everything else.
  void dispatch(const std::string& name, json args, Reply reply) const;

  // Runs a command to completion on the calling thread, wherever the table would run it.
  Outcome runNow(const std::string& name, json args) const;

 private:
  const CommandTable& table_;
  TaskRunner& runner_;
};

}  // namespace vellux::bridge
