#include "shell/main_window.h"

#include "app/app_config.h"
#include "shell/asset_scheme.h"
#include "shell/host_events.h"
#include "shell/pure/accelerator.h"
#include "shell/startup_trace.h"

#include <cstring>
#include <string>

namespace vellux::shell {
namespace {

using bridge::json;

bool startsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isOwnUri(const char* uri) { return startsWith(uri, (std::string(app::kOrigin) + "/").c_str()); }

// Links that belong to the user's browser or mail program.
bool isExternalLink(const char* uri) {
  return startsWith(uri, "http://") || startsWith(uri, "https://") || startsWith(uri, "mailto:");
}

std::string dataFolder(const char* base) { return std::string(base) + "/" + app::kIdentifier; }

WebKitWebContext* createContext() {
  const std::string data = dataFolder(g_get_user_data_dir());
  const std::string cache = dataFolder(g_get_user_cache_dir());
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  registerAssetScheme(context);
  return context;
}

std::vector<std::string> pathsFrom(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr) return paths;
  for (gchar** uri = uris; *uri != nullptr; ++uri) {
    gchar* filename = g_filename_from_uri(*uri, nullptr, nullptr);
    if (filename == nullptr) continue;
    // Paths go to the page as text; bytes that are not UTF-8 become U+FFFD.
    gchar* display = g_filename_display_name(filename);
    paths.emplace_back(display);
    g_free(display);
    g_free(filename);
  }
  g_strfreev(uris);
  return paths;
}

json position(int x, int y) { return json{{"x", x}, {"y", y}}; }

}  // namespace

MainWindow::MainWindow(const bridge::Dispatcher& dispatcher, WindowOptions options)
    : dispatcher_(dispatcher), options_(options) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), app::kInitialTitle);
  gtk_window_set_default_size(GTK_WINDOW(window_), app::kInitialWidth, app::kInitialHeight);
  GdkGeometry hints{};
  hints.min_width = app::kMinimumWidth;
  hints.min_height = app::kMinimumHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_role(GTK_WINDOW(window_), app::kMainWindowLabel);

  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);

  WebKitWebContext* context = createContext();
  buildWebView(context);
  g_object_unref(context);

  menu_ = std::make_unique<MenuBar>(
      GTK_WINDOW(window_), GTK_BOX(box_),
      MenuActions{
          [this](const std::string& id) {
            emitHostEvent(view_, "menu", json{{"id", id}});
          },
          [this] { requestClose(); },
          [this](const char* command) { webkit_web_view_execute_editing_command(view_, command); },
      });
  connectSignals();
}

MainWindow::~MainWindow() {
  transport_.reset();
  if (!destroyed_ && window_ != nullptr) gtk_widget_destroy(window_);
}

void MainWindow::buildWebView(WebKitWebContext* context) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr));
  transport_ = std::make_unique<BridgeTransport>(content, view_, dispatcher_, *this);
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // A text editor gains nothing from GPU compositing, and software rendering saves much memory.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, g_getenv("VELLUX_DEVTOOLS") != nullptr);

  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);

  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, app::kProductName);
                       webkit_application_info_set_version(info, 1, 4, 0);
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer v) -> WebKitWebView* {
                                          return WEBKIT_WEB_VIEW(v);
                                        }),
                                        view);
                     }),
                     view_);
  } else {
    webkit_web_view_load_uri(view_, app::kStartUrl);
  }
}

void MainWindow::connectSignals() {
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<MainWindow*>(self)->destroyed_ = true;
                     gtk_main_quit();
                   }),
                   this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  // Scripts cannot close the window behind the page's back; automation's session end can.
  g_signal_connect(view_, "close",
                   G_CALLBACK(+[](WebKitWebView*, gpointer self) { static_cast<MainWindow*>(self)->destroy(); }), this);
  g_signal_connect(view_, "drag-motion", G_CALLBACK(onDragMotion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(onDragLeave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(onDragDrop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(onDragDataReceived), this);
}

void MainWindow::show() {
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void MainWindow::destroy() {
  if (destroyed_) return;
  gtk_widget_destroy(window_);
}

void MainWindow::requestClose() {
  // While the page listens it decides: it settles unsaved documents and destroys the window itself.
  if (pageListensForClose_ && showsOwnPage(view_)) {
    emitHostEvent(view_, "close-requested", json::object());
  } else {
    destroy();
  }
}

void MainWindow::activateAccelerator(const json& key) {
  const std::string name = keyNameForDomKey(key.value("code", std::string()), key.value("key", std::string()));
  if (name.empty()) return;
  const guint keyval = gdk_keyval_from_name(name.c_str());
  if (keyval == GDK_KEY_VoidSymbol || keyval == 0) return;
  int modifiers = 0;
  if (key.value("ctrl", false)) modifiers |= GDK_CONTROL_MASK;
  if (key.value("shift", false)) modifiers |= GDK_SHIFT_MASK;
  if (key.value("alt", false)) modifiers |= GDK_MOD1_MASK;
  if (key.value("meta", false)) modifiers |= GDK_SUPER_MASK;
  gtk_accel_groups_activate(G_OBJECT(window_), keyval, static_cast<GdkModifierType>(modifiers));
}

json MainWindow::describeWindow() const {
  GtkWindow* window = GTK_WINDOW(window_);
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  GdkWindow* gdk = gtk_widget_get_window(window_);
  const GdkWindowState state = gdk != nullptr ? gdk_window_get_state(gdk) : GdkWindowState{};
  json description = json::object();
  description["title"] = gtk_window_get_title(window) != nullptr ? gtk_window_get_title(window) : "";
  description["innerWidth"] = gtk_widget_get_allocated_width(GTK_WIDGET(view_));
  description["innerHeight"] = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
  description["outerWidth"] = width;
  description["outerHeight"] = height;
  description["scaleFactor"] = gtk_widget_get_scale_factor(window_);
  description["maximized"] = gtk_window_is_maximized(window) == TRUE;
  description["minimized"] = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  description["fullscreen"] = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  description["focused"] = gtk_window_is_active(window) == TRUE;
  description["visible"] = gtk_widget_get_visible(window_) == TRUE;
  description["decorated"] = gtk_window_get_decorated(window) == TRUE;
  description["resizable"] = gtk_window_get_resizable(window) == TRUE;
  return description;
}

std::optional<bridge::Outcome> MainWindow::perform(const std::string& name, const json& args) {
  if (name == "window|set_title") {
    if (!args.contains("title") || !args["title"].is_string())
      return bridge::Outcome::error("A window title must be text.");
    gtk_window_set_title(GTK_WINDOW(window_), args["title"].get<std::string>().c_str());
    return bridge::Outcome::null();
  }
  if (name == "window|destroy") {
    // Destroy after answering, so the page's promise settles first.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer self) -> gboolean {
          static_cast<MainWindow*>(self)->destroy();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
    return bridge::Outcome::null();
  }
  if (name == "window|toggle_maximize") {
    if (gtk_window_is_maximized(GTK_WINDOW(window_))) gtk_window_unmaximize(GTK_WINDOW(window_));
    else gtk_window_maximize(GTK_WINDOW(window_));
    return bridge::Outcome::null();
  }
  if (name == "window|query") return bridge::Outcome::value(describeWindow());
  if (name == "window|listen_close_requests") {
    pageListensForClose_ = args.value("listening", false) == true;
    return bridge::Outcome::null();
  }
  if (name == "window|unhandled_key") {
    activateAccelerator(args);
    return bridge::Outcome::null();
  }
  if (name == "menu|set_application_menu") {
    auto status = menu_->install(args.contains("menu") ? args["menu"] : json());
    return status ? bridge::Outcome::null() : bridge::Outcome::error(status.error());
  }
  return std::nullopt;
}

gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (window->pageListensForClose_ && showsOwnPage(window->view_)) {
    emitHostEvent(window->view_, "close-requested", json::object());
    return TRUE;  // the page decides, and destroys the window when it is done
  }
  return FALSE;
}

gboolean MainWindow::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  GtkWindow* gtkWindow = GTK_WINDOW(window->window_);
  // While the page has the focus it sees every key first; the keys it leaves alone come back
  // through the bridge (window|unhandled_key) and only then reach the menu's accelerators.
  if (gtk_window_get_focus(gtkWindow) == GTK_WIDGET(window->view_)) {
    gtk_window_propagate_key_event(gtkWindow, event);
    return TRUE;
  }
  return FALSE;  // elsewhere (the menu bar) GTK's own handling applies
}

gboolean MainWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (isOwnUri(uri) || startsWith(uri, "about:blank") || startsWith(uri, "about:srcdoc"))) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Nothing else is shown inside the app: a clicked web or mail link goes to the system's handler.
  const bool byUser = webkit_navigation_action_is_user_gesture(action) ||
                      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (byUser && isExternalLink(uri)) g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void MainWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new page starts without close listeners; it subscribes again if it wants to decide.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<MainWindow*>(self)->pageListensForClose_ = false;
  if (event == WEBKIT_LOAD_FINISHED) traceLoadFinished(static_cast<MainWindow*>(self)->view_);
}

gboolean MainWindow::onDragMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (!window->dragInside_) {
    window->dragInside_ = true;
    emitHostEvent(window->view_, "drag-drop",
                  json{{"type", "enter"}, {"paths", json::array()}, {"position", position(x, y)}});
  } else {
    emitHostEvent(window->view_, "drag-drop", json{{"type", "over"}, {"position", position(x, y)}});
  }
  return FALSE;  // the web view still answers the drag, so the drop is offered to us
}

void MainWindow::onDragLeave(GtkWidget*, GdkDragContext*, guint, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // GTK sends a leave just before a drop too; the page hears "drop" instead of that one.
  if (window->dropPending_ || !window->dragInside_) return;
  window->dragInside_ = false;
  emitHostEvent(window->view_, "drag-drop", json{{"type", "leave"}});
}

gboolean MainWindow::onDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->dropPending_ = true;
  window->dropX_ = x;
  window->dropY_ = y;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;  // the web view never sees the drop, so it never navigates to the dropped file
}

void MainWindow::onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                                    guint, guint time, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (!window->dropPending_) return;  // the web view's own look-ahead while dragging
  window->dropPending_ = false;
  window->dragInside_ = false;
  const auto paths = pathsFrom(data);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  emitHostEvent(window->view_, "drag-drop",
                json{{"type", "drop"}, {"paths", paths}, {"position", position(window->dropX_, window->dropY_)}});
}

}  // namespace vellux::shell
