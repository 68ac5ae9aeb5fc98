#include "shell/pure/navigation_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellux::shell {
namespace {

TEST(NavigationRule, TheAppPageIsShownOnceAndNothingReplacesIt) {
  using enum NavigationVerdict;
  struct Case {
    Navigation navigation;
    NavigationVerdict before;  // before the app's page was shown
    NavigationVerdict after;   // once it has been
  };
  const std::vector<Case> cases{
      {{"app://localhost/index.html"}, Show, Refuse},  // also a reload of the page itself
      {{"app://localhost/other.html"}, Show, Refuse},
      {{"app://localhost/index.html#heading"}, Show, Refuse},
      {{"about:blank"}, Show, Refuse},
      {{"about:srcdoc"}, Show, Show},  // a frame's inline content
      {{"app://localhost.example/index.html"}, Refuse, Refuse},
      {{"file:///etc/passwd"}, Refuse, Refuse},
      {{"data:text/html,<p>x</p>"}, Refuse, Refuse},
      {{"https://example.com/"}, Refuse, Refuse},  // a script, not the user
      {{"https://example.com/", false, true}, OpenOutside, OpenOutside},
      {{"http://example.com/", true, true}, OpenOutside, OpenOutside},
      {{"mailto:ana@example.com", false, true}, OpenOutside, OpenOutside},
      {{"app://localhost/index.html", true, true}, Refuse, Refuse},  // another window of the app
      {{"javascript:alert(1)", false, true}, Refuse, Refuse},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.navigation.uri) + (c.navigation.newWindow ? " (new window)" : "") +
                              (c.navigation.byUser ? " (by the user)" : "");
    EXPECT_EQ(decideNavigation(c.navigation, false), c.before) << label;
    EXPECT_EQ(decideNavigation(c.navigation, true), c.after) << label;
  }
}

}  // namespace
}  // namespace vellux::shell
