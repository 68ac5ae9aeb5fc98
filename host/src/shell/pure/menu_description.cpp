/*
 * Checks the menu's JSON depth first and returns the first failure it meets. The list itself is
 * checked first, then each entry with everything below it. Nothing is changed or built here.
 */
#include "shell/pure/menu_description.h"

#include <string>

namespace vellux::shell {
namespace {

using bridge::json;

Status validateEntry(const json& entry, int depth) {
  // Top-level entries have depth 0, so nine levels pass and an entry at depth 9 is refused, which
  // also bounds the recursion.
  if (depth > 8) return failure("The menu is nested too deeply.");
  // The order matters: looking up a missing key in a const JSON object with [] is undefined, so
  // contains comes first.
  if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string()) {
    return failure("Every menu entry needs a kind.");
  }
  const std::string kind = entry["kind"].get<std::string>();
  // Handled before the text check, because a predefined entry needs only its item.
  if (kind == "predefined") {
    static const char* known[] = {"separator", "quit", "cut", "copy", "paste", "selectAll"};
    if (!entry.contains("item") || !entry["item"].is_string()) return failure("A predefined menu entry needs an item.");
    for (const char* name : known) {
      if (entry["item"] == name) return success();
    }
    return failure("Unknown predefined menu item " + entry["item"].get<std::string>() + ".");
  }
  if (!entry.contains("text") || !entry["text"].is_string()) return failure("Every menu entry needs a text.");
  if (kind == "submenu") {
    if (!entry.contains("items") || !entry["items"].is_array()) return failure("A submenu needs its items.");
    for (const auto& child : entry["items"]) {
      if (auto status = validateEntry(child, depth + 1); !status) return status;
    }
    return success();
  }
  if (kind == "item" || kind == "check") {
    if (!entry.contains("id") || !entry["id"].is_string()) return failure("A menu item needs an id.");
    // Only a check entry needs the boolean; a plain item passes with text and id.
    if (kind == "check" && (!entry.contains("checked") || !entry["checked"].is_boolean())) {
      return failure("A check item needs its checked state.");
    }
    return success();
  }
  return failure("Unknown menu entry kind " + kind + ".");
}

}  // namespace

Status validateMenuDescription(const json& description) {
  if (!description.is_array()) return failure("The menu must be a list of submenus.");
  for (const auto& entry : description) {
    if (auto status = validateEntry(entry, 0); !status) return status;
  }
  return success();
}

}  // namespace vellux::shell
