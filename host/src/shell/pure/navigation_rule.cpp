/*
 * Decides from the address, the navigation's two flags and whether the app's page was shown; the
 * first matching rule wins.
 */
#include "shell/pure/navigation_rule.h"

#include "shell/pure/own_origin.h"

namespace vellux::shell {
namespace {

// Links that belong to the user's browser or mail program.
bool isExternalLink(std::string_view uri) {
  return uri.starts_with("http://") || uri.starts_with("https://") || uri.starts_with("mailto:");
}

}  // namespace

NavigationVerdict decideNavigation(const Navigation& navigation, bool appPageShown) {
  const std::string_view uri = navigation.uri;
  // Stands before the new-window rule so that a followed web link opens outside even when it asks
  // for a window.
  if (navigation.byUser && isExternalLink(uri)) return NavigationVerdict::OpenOutside;
  if (navigation.newWindow) return NavigationVerdict::Refuse;
  if (uri == "about:srcdoc") return NavigationVerdict::Show;
  if (!appPageShown && (isOwnPageUri(uri) || uri == "about:blank")) return NavigationVerdict::Show;
  return NavigationVerdict::Refuse;
}

}  // namespace vellux::shell
