/*
 * Checks the rule that turns a portal number, a GSettings string and a theme name into one dark or
 * light answer. The first test covers how a raw value becomes a preference; the second passes
 * preferences already parsed to prefersDark, where an empty optional, a source that gave no
 * answer, is not the same as None.
 */
#include "shell/pure/color_scheme_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vellux::shell {
namespace {

TEST(ColorSchemeRule, EachSourceReadsItsOwnForm) {
  using enum SchemePreference;
  EXPECT_EQ(preferenceFromPortal(0), None);
  EXPECT_EQ(preferenceFromPortal(1), Dark);
  EXPECT_EQ(preferenceFromPortal(2), Light);
  EXPECT_EQ(preferenceFromPortal(3), None);  // a value a newer portal may add

  EXPECT_EQ(preferenceFromGSettings("prefer-dark"), Dark);
  EXPECT_EQ(preferenceFromGSettings("prefer-light"), Light);
  EXPECT_EQ(preferenceFromGSettings("default"), None);
  // The match is exact, case included.
  EXPECT_EQ(preferenceFromGSettings("Prefer-Dark"), None);
  EXPECT_EQ(preferenceFromGSettings(""), None);
}

TEST(ColorSchemeRule, ThePortalDecidesThenGSettingsThenTheThemeName) {
  using enum SchemePreference;
  struct Case {
    std::optional<SchemePreference> portal;
    std::optional<SchemePreference> gsettings;
    std::string theme;
    bool dark;
  };
  // A portal None skips GSettings and leaves the theme name to decide: with Dark from GSettings,
  // "Adwaita" is light and "Adwaita-dark" is dark. The name counts when it ends in "dark" or
  // "Dark" after a dash or colon, so "Darkness" and a bare "dark" are light.
  const std::vector<Case> cases{
      {Dark, Light, "Adwaita", true},
      {Light, Dark, "Adwaita-dark", false},  // the portal's word stands against both
      {None, Dark, "Adwaita", false},        // a portal that answered is not overruled by GSettings
      {None, Dark, "Adwaita-dark", true},
      {std::nullopt, Dark, "Adwaita", true},
      {std::nullopt, Light, "Adwaita-dark", false},
      {std::nullopt, None, "Adwaita-dark", true},
      {std::nullopt, None, "Arc-Dark", true},
      {std::nullopt, None, "Adwaita:dark", true},
      {std::nullopt, None, "Adwaita", false},
      {std::nullopt, std::nullopt, "Yaru-dark", true},
      {std::nullopt, std::nullopt, "Darkness", false},
      {std::nullopt, std::nullopt, "dark", false},
      {std::nullopt, std::nullopt, "", false},
  };
  for (const auto& c : cases) {
    const auto name = [](std::optional<SchemePreference> p) -> std::string {
      if (!p) return "no answer";
      return *p == Dark ? "dark" : *p == Light ? "light" : "none";
    };
    EXPECT_EQ(prefersDark(c.portal, c.gsettings, c.theme), c.dark)
        << "portal " << name(c.portal) << ", gsettings " << name(c.gsettings) << ", theme " << c.theme;
  }
}

}  // namespace
}  // namespace vellux::shell
