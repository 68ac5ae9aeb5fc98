/*
 * Checks which addresses count as the app's own pages, going by the text of the URI alone.
 */
#include "shell/pure/own_origin.h"

#include <gtest/gtest.h>

namespace vellux::shell {
namespace {

TEST(OwnOrigin, OnlyPagesUnderTheAppsOriginAreItsOwn) {
  const std::pair<const char*, bool> cases[] = {
      {"app://localhost/index.html", true},
      {"app://localhost/", true},
      {"app://localhost/assets/index-abc.js?x=1#top", true},
      {"app://localhost", false},
      {"app://localhost.example/index.html", false},
      {"app://localhost:8080/index.html", false},
      {"app://other/index.html", false},
      {"APP://LOCALHOST/index.html", false},
      {"https://localhost/index.html", false},
      {"about:blank", false},
      {"about:srcdoc", false},
      {"file:///app://localhost/", false},
      {"", false},
  };
  for (const auto& [uri, own] : cases) EXPECT_EQ(isOwnPageUri(uri), own) << uri;
}

}  // namespace
}  // namespace vellux::shell
