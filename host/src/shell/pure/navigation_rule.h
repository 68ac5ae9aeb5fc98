#pragma once
// What the web view does with a navigation: the app's page is shown once, and from then on the view
// goes nowhere else, since leaving the page (even for itself, by a reload) loses every open document.

#include <string_view>

namespace vellux::shell {

// The answer to one navigation.
enum class NavigationVerdict {
  Show,         // the view goes there
  OpenOutside,  // the system's browser or mail program gets the address; the view stays
  Refuse,       // nothing happens
};

// One navigation the view is asked for.
struct Navigation {
  std::string_view uri;
  bool newWindow = false;  // a link or script asking for another window
  bool byUser = false;     // a click or key press led to it
};

// `appPageShown`: the view has shown the app's page already. Before that it may show an app page (or
// the empty page a view starts with); afterwards only a frame's inline content (about:srcdoc), which
// never replaces the page. A web or mail link the user followed opens outside either way.
NavigationVerdict decideNavigation(const Navigation& navigation, bool appPageShown);

}  // namespace vellux::shell
