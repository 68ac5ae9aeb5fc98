/*
 * Keeps commands in a list and finds them by scanning it from the front, so if two share a name,
 * the one added first is found.
 */
#include "bridge/command_table.h"

#include <utility>

namespace vellux::bridge {

void CommandTable::add(Command command) { commands_.push_back(std::move(command)); }

const Command* CommandTable::find(std::string_view name) const {
  for (const auto& command : commands_) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> result;
  result.reserve(commands_.size());
  for (const auto& command : commands_) result.push_back(command.name);
  return result;
}

}  // namespace vellux::bridge
