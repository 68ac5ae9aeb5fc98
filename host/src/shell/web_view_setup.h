#pragma once
// The web view's set-up: its context (the app's data folders and the app:// scheme), its settings, and
// the navigation policy that keeps it on the app's own pages.

#include "shell/glib_handles.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace vellux::shell {

// The names of the environment variables vellux set for its own processes; the programs it launches
// (the system's handler of a link) are started without them.
using OwnEnvironment = std::vector<std::string>;

// Sets the web process's script engine options (see the definition). Called first thing in main, before
// any thread starts, since the web process takes them from the environment it inherits.
void tuneScriptEngine(OwnEnvironment& own);

// Tells GTK and WebKit that nothing here draws with GL (see the definition). Called in main before GTK
// starts, since both read it from the environment, and the web process inherits it.
void drawWithoutGl(OwnEnvironment& own);

// A web context whose local storage and caches live in the app's own data folders, serving app://.
GObjectPtr<WebKitWebContext> createWebContext();

// Checks the spelling of the page's prose in the user's languages (see the definition). Loads the
// dictionaries at once, so it is called once the page is already loading.
void enableSpellChecking(WebKitWebContext* context);

// The view for the app's page, with its own user content manager and the settings a text editor wants.
// Marked as driven by WebDriver when `automation` is set.
GObjectPtr<WebKitWebView> createWebView(WebKitWebContext* context, bool automation);

// Lets the view show the app's page once and then go nowhere else (decideNavigation); a web or mail
// link the user clicked goes to the system's handler instead, started without `own`.
void keepNavigationInApp(WebKitWebView* view, const OwnEnvironment& own);

}  // namespace vellux::shell
