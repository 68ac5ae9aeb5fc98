/*
 * Looks a request's name up in the command table and runs its handler, turning exceptions into
 * error outcomes. dispatch answers through the reply, either directly or by handing work and reply
 * to the runner; runNow returns the outcome to its caller instead.
 */
#include "bridge/dispatcher.h"

#include <exception>
#include <memory>
#include <utility>

namespace vellux::bridge {
namespace {

// A failure inside a command never reaches the main loop: it becomes the command's error answer.
Outcome runGuarded(const Command& command, const json& args) {
  try {
    return command.handler(Arguments(command.name, args));
  } catch (const std::exception& e) {
    return Outcome::error("The command " + command.name + " failed: " + e.what());
  } catch (...) {
    return Outcome::error("The command " + command.name + " failed unexpectedly.");
  }
}

}  // namespace

std::string notAllowedMessage(const std::string& name) { return "Command " + name + " not allowed by ACL"; }

void Dispatcher::dispatch(const std::string& name, json args, PendingReply reply) const {
  const Command* command = table_.find(name);
  if (command == nullptr) {
    std::move(reply).answer(Outcome::error(notAllowedMessage(name)));
    return;
  }
  if (command->runsOn == RunsOn::MainThread) {
    std::move(reply).answer(runGuarded(*command, args));
    return;
  }
  // std::function may copy its target; sharing the arguments keeps such copies from duplicating
  // the whole JSON value.
  auto sharedArgs = std::make_shared<json>(std::move(args));
  // The work holds a bare pointer to the command, so the table must outlive every task handed over
  // here.
  runner_.run(
      command->runsOn, [command, sharedArgs] { return runGuarded(*command, *sharedArgs); }, std::move(reply));
}

Outcome Dispatcher::runNow(const std::string& name, const json& args) const {
  const Command* command = table_.find(name);
  if (command == nullptr) return Outcome::error(notAllowedMessage(name));
  return runGuarded(*command, args);
}

}  // namespace vellux::bridge
