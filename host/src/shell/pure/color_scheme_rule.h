#pragma once
// Whether the desktop wants dark windows, from the places a Linux desktop states it: the settings
// portal, GNOME's interface settings and, failing both, the name of the GTK theme.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellux::shell {

// What one source says about the colour scheme.
enum class SchemePreference {
  None,  // no preference stated; the next hint decides
  Dark,
  Light,
};

// The settings portal's `org.freedesktop.appearance color-scheme`: 1 prefers dark, 2 light, anything
// else (0 and values a newer portal may add) states nothing.
SchemePreference preferenceFromPortal(std::uint32_t value);

// GSettings' `org.gnome.desktop.interface color-scheme`: "prefer-dark", "prefer-light" or "default".
SchemePreference preferenceFromGSettings(std::string_view value);

// A theme named "…-dark" (or GTK_THEME's "…:dark" form), in any letter case, is a dark theme.
bool themeNameIsDark(std::string_view themeName);

// The portal decides whenever it answered; GSettings only when it did not; a source with no preference
// leaves the decision to the theme's name. An absent source is one that did not answer.
bool prefersDark(std::optional<SchemePreference> portal, std::optional<SchemePreference> gsettings,
                 std::string_view themeName);

}  // namespace vellux::shell
