#include "shell/main_window.h"

#include "app/app_config.h"
#include "shell/automation.h"
#include "shell/host_events.h"
#include "shell/web_view_setup.h"

#include <string>
#include <utility>

namespace vellux::shell {

MainWindow::MainWindow(WindowOptions options, const bridge::Dispatcher& dispatcher, StartupTrace& trace)
    : options_(std::move(options)), trace_(trace) {
  // The page first: its processes start while the window is built and the application registers.
  context_ = createWebContext();
  view_ = createWebView(context_.get(), options_.automation);
  if (options_.automation) allowAutomation(context_.get(), view_.get());
  keepNavigationInApp(view_.get(), options_.ownEnvironment);
  transport_ = std::make_unique<BridgeTransport>(view_.get(), dispatcher);
  g_signal_connect(view_.get(), "load-changed", G_CALLBACK(onLoadChanged), this);
  // Scripts cannot close the window behind the page's back; automation's session end can.
  g_signal_connect_swapped(view_.get(), "close", G_CALLBACK(+[](MainWindow* self) { self->destroy(); }), this);
  // Under automation the WebDriver session loads the page.
  if (!options_.automation) webkit_web_view_load_uri(view_.get(), app::kStartUrl);
  trace_.mark("load-started");
  // The dictionaries take a while to load; the page's process starts meanwhile, and the page has no
  // words to check before it shows a document.
  g_idle_add_full(
      G_PRIORITY_LOW,
      +[](gpointer context) -> gboolean {
        enableSpellChecking(static_cast<WebKitWebContext*>(context));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(context_.get()), g_object_unref);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, app::kInitialTitle);
  gtk_window_set_default_size(window, app::kInitialWidth, app::kInitialHeight);
  GdkGeometry hints{};
  hints.min_width = app::kMinimumWidth;
  hints.min_height = app::kMinimumHeight;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_role(window, app::kMainWindowLabel);

  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_.get()), TRUE, TRUE, 0);

  menu_ = std::make_unique<MenuBar>(
      window, GTK_BOX(box_),
      MenuActions{
          [this](const std::string& id) {
            emitHostEvent(view_.get(), "menu", bridge::json{{"id", id}});
          },
          [this] { requestClose(); },
          [this](const char* command) { webkit_web_view_execute_editing_command(view_.get(), command); },
      });
  drops_ = std::make_unique<FileDrops>(view_.get());

  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
}

MainWindow::~MainWindow() {
  if (pendingDestroy_ != 0) g_source_remove(pendingDestroy_);
  transport_.reset();
  drops_.reset();
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  if (!destroyed_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void MainWindow::show(GtkApplication* application) {
  gtk_window_set_application(gtkWindow(), application);
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
}

bool MainWindow::pageDecidesClose() const { return pageListensForClose_ && showsOwnPage(view_.get()); }

void MainWindow::requestClose() {
  if (pageDecidesClose()) {
    emitHostEvent(view_.get(), "close-requested", bridge::json::object());
  } else {
    destroy();
  }
}

void MainWindow::destroySoon() {
  if (pendingDestroy_ != 0) return;
  pendingDestroy_ = g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer self) -> gboolean {
        auto* window = static_cast<MainWindow*>(self);
        window->pendingDestroy_ = 0;
        window->destroy();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void MainWindow::destroy() {
  if (destroyed_) return;
  gtk_widget_destroy(window_);
}

gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (window->pageDecidesClose()) {
    emitHostEvent(window->view_.get(), "close-requested", bridge::json::object());
    return TRUE;  // the page decides, and destroys the window when it is done
  }
  return FALSE;
}

namespace {

// The key the desktop's settings name for opening the menu bar (F10 unless changed).
bool opensMenuBar(GtkWindow* window, const GdkEventKey* event) {
  gchar* setting = nullptr;
  g_object_get(gtk_widget_get_settings(GTK_WIDGET(window)), "gtk-menu-bar-accel", &setting, nullptr);
  const GCharPtr accelerator(setting);
  if (!accelerator || *accelerator.get() == '\0') return false;
  guint key = 0;
  GdkModifierType mods{};
  gtk_accelerator_parse(accelerator.get(), &key, &mods);
  const auto pressed = event->state & gtk_accelerator_get_default_mod_mask();
  return key != 0 && gdk_keyval_to_lower(event->keyval) == gdk_keyval_to_lower(key) && pressed == mods;
}

}  // namespace

gboolean MainWindow::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  GtkWindow* gtkWindow = window->gtkWindow();
  // The menu bar's own keys go to GTK first, as in every GTK program: F10 opens the bar (GTK's handler
  // for it runs after this one), and Alt with an item's letter opens that menu. The page has no
  // shortcut on either.
  if (opensMenuBar(gtkWindow, event)) return FALSE;
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (modifiers == GDK_MOD1_MASK && gtk_window_mnemonic_activate(gtkWindow, event->keyval, GDK_MOD1_MASK)) {
    return TRUE;
  }
  // While the page has the focus it sees every other key first; the keys it leaves alone come back
  // through the bridge (window|unhandled_key) and only then reach the menu's accelerators.
  if (gtk_window_get_focus(gtkWindow) == GTK_WIDGET(window->view_.get())) {
    gtk_window_propagate_key_event(gtkWindow, event);
    return TRUE;
  }
  return FALSE;  // elsewhere (the menu bar) GTK's own handling applies
}

void MainWindow::onDestroy(GtkWidget*, gpointer self) {
  // The application ends by itself once its last window is gone.
  static_cast<MainWindow*>(self)->destroyed_ = true;
}

void MainWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // A new page starts without close listeners; it subscribes again if it wants to decide.
  if (event == WEBKIT_LOAD_COMMITTED) {
    window->pageListensForClose_ = false;
    window->trace_.mark("load-committed");
  }
  if (event == WEBKIT_LOAD_FINISHED) window->trace_.loadFinished(window->view_.get());
}

}  // namespace vellux::shell
