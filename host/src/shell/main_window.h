#pragma once
// The one main window: a menu bar slot above the web view that shows the app's page. It owns the view,
// the menu, the drops and the bridge, and decides what a close request does.

#include "bridge/dispatcher.h"
#include "shell/bridge_transport.h"
#include "shell/file_drops.h"
#include "shell/glib_handles.h"
#include "shell/menu_bar.h"
#include "shell/startup_trace.h"
#include "shell/web_view_setup.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace vellux::shell {

// How the window is started.
struct WindowOptions {
  bool automation = false;        // driven by WebKitWebDriver for app tests
  OwnEnvironment ownEnvironment;  // left out of the programs the window launches
};

// The window lives as long as this object or until it is destroyed, whichever comes first. It can be
// made, and its page can start loading, before the application is registered; it joins the application
// when it is shown.
class MainWindow {
 public:
  // Starts loading the page at once, with `dispatcher` answering it (unless automation is to load the
  // page); `dispatcher` must outlive the window.
  MainWindow(WindowOptions options, const bridge::Dispatcher& dispatcher, StartupTrace& trace);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Joins `application`, which then keeps running while the window is open, and shows the window. The
  // application must be registered by now (GTK adds windows only after its start-up).
  void show(GtkApplication* application);

  GtkWindow* gtkWindow() const { return GTK_WINDOW(window_); }
  WebKitWebView* webView() const { return view_.get(); }
  MenuBar& menu() { return *menu_; }

  // While the page listens, a close request only tells the page, which settles unsaved documents and
  // destroys the window itself. A newly loaded page does not listen until it says so.
  void listenForCloseRequests(bool listening) { pageListensForClose_ = listening; }
  // Asks to close, as the window's close button or the menu's Quit do.
  void requestClose();
  // Destroys the window once the main loop is idle, after the current answer has gone to the page.
  void destroySoon();

 private:
  bool pageDecidesClose() const;
  void destroy();

  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  WindowOptions options_;
  StartupTrace& trace_;
  GtkWidget* window_ = nullptr;  // GTK owns top-level windows; destroyed_ tells whether it is still there
  GtkWidget* box_ = nullptr;     // owned by the window
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitWebView> view_;  // kept past the window's end, so what watches it can let go safely
  std::unique_ptr<MenuBar> menu_;
  std::unique_ptr<FileDrops> drops_;
  std::unique_ptr<BridgeTransport> transport_;
  bool pageListensForClose_ = false;
  bool destroyed_ = false;
  guint pendingDestroy_ = 0;  // the idle source of destroySoon
};

}  // namespace vellux::shell
