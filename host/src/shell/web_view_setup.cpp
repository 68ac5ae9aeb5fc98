#include "shell/web_view_setup.h"

#include "app/app_config.h"
#include "shell/asset_scheme.h"
#include "shell/pure/navigation_rule.h"
#include "shell/pure/own_origin.h"
#include "shell/pure/script_engine_memory.h"
#include "shell/pure/spelling_languages.h"

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vellux::shell {
namespace {

std::string dataFolder(const char* base) { return std::string(base) + "/" + app::kIdentifier; }

// Whether the view has shown the app's page, and what to leave out of a launched program's
// environment; kept with the view, and freed with it.
struct NavigationState {
  bool appPageShown = false;
  OwnEnvironment ownEnvironment;
};
constexpr const char* kNavigationStateKey = "vellux-navigation-state";

// A variable vellux sets for itself, unless the user set it; remembered in `own` when set here.
void setOwnVariable(const char* name, const char* value, OwnEnvironment& own) {
  if (g_getenv(name) != nullptr) return;
  g_setenv(name, value, TRUE);
  own.emplace_back(name);
}

// The system's handler of the link, started with the environment vellux was started with: the
// script engine's and the drawing's settings are vellux's own (a web browser started with them would
// run without its fastest compiler tier and without GPU compositing).
void openOutside(const char* uri, const OwnEnvironment& own) {
  const GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
  for (const auto& name : own) g_app_launch_context_unsetenv(context.get(), name.c_str());
  g_app_info_launch_default_for_uri(uri, context.get(), nullptr);
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer state) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const Navigation navigation{
      uri != nullptr ? uri : "",
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
      webkit_navigation_action_is_user_gesture(action) ||
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
  };
  switch (decideNavigation(navigation, static_cast<NavigationState*>(state)->appPageShown)) {
    case NavigationVerdict::Show: webkit_policy_decision_use(decision); return TRUE;
    case NavigationVerdict::OpenOutside: openOutside(uri, static_cast<NavigationState*>(state)->ownEnvironment); break;
    case NavigationVerdict::Refuse: break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer state) {
  const char* uri = webkit_web_view_get_uri(view);
  if (event == WEBKIT_LOAD_COMMITTED && uri != nullptr && isOwnPageUri(uri)) {
    static_cast<NavigationState*>(state)->appPageShown = true;
  }
}

}  // namespace

// JavaScriptCore's last, optimising compiler tier (FTL) pays off only for code that runs hot for long;
// opening a document runs the page's and the conversion worker's code for well under a second, and
// compiling it for that tier on background threads took more processor time than the page and the worker
// together (on two cores opening 1 MB took ~1.05 s with it, ~0.78 s without; with eight cores and a
// keystroke in 10 MB the two are the same). The engine's heaps are sized as on a machine of at most
// 15 GiB (scriptEngineMemorySize). Values the user set are kept.
void tuneScriptEngine(OwnEnvironment& own) {
  setOwnVariable("JSC_useFTLJIT", "false", own);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return;
  const std::uint64_t size =
      scriptEngineMemorySize(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize));
  if (size != 0) setOwnVariable("JSC_forceRAMSize", std::to_string(size).c_str(), own);
}

// The view draws the page in software (createWebView turns GPU compositing off), and the window draws
// nothing of its own with GL. Said before GTK starts, GTK does not set up GL for the display at all
// (with Mesa's software GL that took ~30 of GTK's ~40 ms of start-up here), and WebKit does not check
// GTK's GL either, which would warn on every start that hardware acceleration is off. Small file on
// two cores: the document was shown ~30 ms sooner (median of 10). Values the user set are kept.
void drawWithoutGl(OwnEnvironment& own) {
  setOwnVariable("GDK_GL", "disable", own);
  setOwnVariable("WEBKIT_DISABLE_COMPOSITING_MODE", "1", own);
}

GObjectPtr<WebKitWebContext> createWebContext() {
  const std::string data = dataFolder(g_get_user_data_dir());
  const std::string cache = dataFolder(g_get_user_cache_dir());
  const GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(manager.get()));
  // One page from memory that never navigates: neither a page cache nor a large memory cache helps it.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAssetScheme(context.get());
  return context;
}

// The page marks what is not prose (code, the Markdown source, its own fields) as unchecked; the rest
// is checked in the user's languages with the system's dictionaries, and the context menu offers the
// corrections. A language without a dictionary is left out by WebKit.
void enableSpellChecking(WebKitWebContext* context) {
  std::vector<std::string> localeNames;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) localeNames.emplace_back(*name);
  const auto languages = spellingLanguages(localeNames);
  std::vector<const gchar*> list;
  list.reserve(languages.size() + 1);
  for (const auto& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(context, list.data());
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

GObjectPtr<WebKitWebView> createWebView(WebKitWebContext* context, bool automation) {
  const GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // A new widget's reference is floating; the view is owned here until the window lets it go.
  GObjectPtr<WebKitWebView> view(WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content.get(),
                   "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr))));

  WebKitSettings* settings = webkit_web_view_get_settings(view.get());
  // A text editor gains nothing from GPU compositing, and software rendering saves much memory.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, g_getenv("VELLUX_DEVTOOLS") != nullptr);
  return view;
}

void keepNavigationInApp(WebKitWebView* view, const OwnEnvironment& own) {
  auto state = std::make_unique<NavigationState>();
  state->ownEnvironment = own;
  NavigationState* shared = state.get();
  // The view's data outlives its signal handlers: both go when the view is finalized, the handlers first.
  g_object_set_data_full(G_OBJECT(view), kNavigationStateKey, state.release(),
                         [](gpointer held) { std::unique_ptr<NavigationState>(static_cast<NavigationState*>(held)); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), shared);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), shared);
}

}  // namespace vellux::shell
