#pragma once
// The one main window: a menu bar slot above a web view that shows the app's page, the window and
// menu operations the page may use, close requests, file drops and link handling.

#include "bridge/dispatcher.h"
#include "shell/bridge_transport.h"
#include "shell/menu_bar.h"
#include "shell/window_operations.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace vellux::shell {

struct WindowOptions {
  bool automation = false;  // driven by WebKitWebDriver for app tests
};

class MainWindow final : public WindowOperations {
 public:
  MainWindow(const bridge::Dispatcher& dispatcher, WindowOptions options);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void show();
  std::optional<bridge::Outcome> perform(const std::string& name, const bridge::json& args) override;

 private:
  void buildWebView(WebKitWebContext* context);
  void connectSignals();
  void requestClose();
  void destroy();
  bridge::json describeWindow() const;
  void activateAccelerator(const bridge::json& key);

  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static gboolean onDragMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void onDragLeave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean onDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                                 guint info, guint time, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  const bridge::Dispatcher& dispatcher_;
  WindowOptions options_;
  GtkWidget* window_ = nullptr;
  GtkWidget* box_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<BridgeTransport> transport_;
  std::unique_ptr<MenuBar> menu_;
  bool pageListensForClose_ = false;
  bool destroyed_ = false;
  // Drag-and-drop state: whether the page has seen "enter", and whether the next data is a drop.
  bool dragInside_ = false;
  bool dropPending_ = false;
  int dropX_ = 0;
  int dropY_ = 0;
};

}  // namespace vellux::shell
