/*
 * Reduces two spellings of a key, the accelerator text of a menu and the code and key of a DOM
 * keyboard event, to the same GDK key names so that they can match. parseAccelerator splits the
 * text at plus signs, reads every part but the last as a modifier and looks the last one up with
 * keyNameFor. keyNameForDomKey tries the physical code first and falls back to keyNameFor. Callers
 * turn the names into keyvals.
 */
#include "shell/pure/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace vellux::shell {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Taking unsigned char matters: std::tolower is undefined for most negative values, which a
  // plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::vector<std::string_view> splitOnPlus(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "+" right after a separator (or at the end) is the plus key itself, as in "Ctrl++".
    if (text[i] == '+' && i > start) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // "Ctrl+" leaves an empty last part and "Ctrl++" leaves "+". Empty text still yields one empty
  // part, so callers can rely on a last element.
  parts.push_back(text.substr(start));
  return parts;
}

Result<std::string> keyNameFor(std::string_view key) {
  static const std::array<std::pair<std::string_view, std::string_view>, 32> named{{
      {"tab", "Tab"},
      {"enter", "Return"},
      {"return", "Return"},
      {"escape", "Escape"},
      {"esc", "Escape"},
      {"space", "space"},
      {"backspace", "BackSpace"},
      {"delete", "Delete"},
      {"insert", "Insert"},
      {"home", "Home"},
      {"end", "End"},
      {"pageup", "Page_Up"},
      {"pagedown", "Page_Down"},
      {"up", "Up"},
      {"down", "Down"},
      {"left", "Left"},
      {"right", "Right"},
      {"arrowup", "Up"},
      {"arrowdown", "Down"},
      {"arrowleft", "Left"},
      {"arrowright", "Right"},
      {"plus", "plus"},
      {"+", "plus"},
      {"minus", "minus"},
      {"-", "minus"},
      {"=", "equal"},
      {"equal", "equal"},
      {",", "comma"},
      {".", "period"},
      {"/", "slash"},
      {";", "semicolon"},
      {"`", "grave"},
  }};
  const std::string lowered = lower(key);
  for (const auto& [name, gdk] : named) {
    if (lowered == name) return success(std::string(gdk));
  }
  // Lowercased because GDK has separate keyvals for a and A; Shift is carried as a modifier. A
  // lone "f" is taken here as a letter, before the function keys are tried.
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return success(lower(key));
  if (lowered.size() >= 2 && lowered[0] == 'f' &&
      std::all_of(lowered.begin() + 1, lowered.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int number = std::stoi(lowered.substr(1));
    if (number >= 1 && number <= 24) return success("F" + std::to_string(number));
  }
  return failure("Unknown key \"" + std::string(key) + "\" in an accelerator.");
}

}  // namespace

Result<Accelerator> parseAccelerator(std::string_view text) {
  const auto parts = splitOnPlus(text);
  if (text.empty() || parts.back().empty())
    return failure("The accelerator \"" + std::string(text) + "\" names no key.");
  Accelerator result;
  // "CmdOrCtrl+Shift+S" sets control and shift here and leaves "S" for keyNameFor. "Cmd" by itself
  // means super, not control.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string modifier = lower(parts[i]);
    if (modifier == "cmdorctrl" || modifier == "commandorcontrol" || modifier == "ctrl" || modifier == "control" ||
        modifier == "cmdorcontrol") {
      result.control = true;
    } else if (modifier == "shift") {
      result.shift = true;
    } else if (modifier == "alt" || modifier == "option") {
      result.alt = true;
    } else if (modifier == "super" || modifier == "meta" || modifier == "cmd" || modifier == "command") {
      result.super = true;
    } else {
      return failure("Unknown modifier \"" + std::string(parts[i]) + "\" in an accelerator.");
    }
  }
  auto key = keyNameFor(parts.back());
  if (!key) return Error{key.error()};
  result.keyName = std::move(key).value();
  return success(std::move(result));
}

std::string keyNameForDomKey(std::string_view code, std::string_view key) {
  // Letters and digits by their position, so Shift (which changes `key`) still names the same key.
  if (code.size() == 4 && code.starts_with("Key") && std::isalpha(static_cast<unsigned char>(code[3]))) {
    return lower(code.substr(3));
  }
  if (code.size() == 6 && code.starts_with("Digit")) return std::string(code.substr(5));
  // Named by position for the same reason: on a US layout Shift turns the minus key's `key` into
  // "_" while its code stays "Minus".
  static const std::array<std::pair<std::string_view, std::string_view>, 9> byCode{{
      {"Minus", "minus"},
      {"Equal", "equal"},
      {"Comma", "comma"},
      {"Period", "period"},
      {"Slash", "slash"},
      {"Semicolon", "semicolon"},
      {"Backquote", "grave"},
      {"Space", "space"},
      {"NumpadAdd", "plus"},
  }};
  for (const auto& [name, gdk] : byCode) {
    if (code == name) return std::string(gdk);
  }
  // Pressing Ctrl by itself also arrives with its modifier flag set; a modifier alone names no
  // key, so the result is empty.
  if (key.empty() || key == "Control" || key == "Shift" || key == "Alt" || key == "Meta") return {};
  // Arrows and function keys end here: "ArrowUp" becomes "Up". A key without a known name gives
  // empty text, and the error message is dropped.
  auto named = keyNameFor(key);
  return named ? std::move(named).value() : std::string();
}

}  // namespace vellux::shell
