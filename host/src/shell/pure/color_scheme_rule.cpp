/*
 * Turns the answers of the portal, GSettings and the theme name into one yes or no, without asking
 * the desktop itself.
 */
#include "shell/pure/color_scheme_rule.h"

#include <algorithm>
#include <cctype>

namespace vellux::shell {
namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  // A shorter text would put the start of the comparison below before the text's first character.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values, which a plain char can hold
                      // for a non-ASCII byte.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

SchemePreference preferenceFromPortal(std::uint32_t value) {
  switch (value) {
    case 1: return SchemePreference::Dark;
    case 2: return SchemePreference::Light;
    default: return SchemePreference::None;
  }
}

SchemePreference preferenceFromGSettings(std::string_view value) {
  if (value == "prefer-dark") return SchemePreference::Dark;
  if (value == "prefer-light") return SchemePreference::Light;
  return SchemePreference::None;
}

bool themeNameIsDark(std::string_view themeName) {
  return endsWithIgnoringCase(themeName, "-dark") || endsWithIgnoringCase(themeName, ":dark");
}

bool prefersDark(std::optional<SchemePreference> portal, std::optional<SchemePreference> gsettings,
                 std::string_view themeName) {
  // Chosen by presence, not by content: a portal that answered None still hides a GSettings Dark,
  // so the theme's name decides.
  const auto stated = portal.has_value() ? portal : gsettings;
  if (stated == SchemePreference::Dark) return true;
  if (stated == SchemePreference::Light) return false;
  return themeNameIsDark(themeName);
}

}  // namespace vellux::shell
