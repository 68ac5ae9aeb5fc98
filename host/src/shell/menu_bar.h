#pragma once
// The window's menu bar, built from the description the page sends. Activations go back to the page.

#include "bridge/outcome.h"
#include "common/result.h"
#include "shell/glib_handles.h"

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace vellux::shell {

// What the menu's items do; each is called on the main thread.
struct MenuActions {
  std::function<void(const std::string& id)> activated;  // a plain or check item was chosen
  std::function<void()> quit;                            // the predefined quit item
  std::function<void(const char* editingCommand)> edit;  // cut, copy, paste, select all
};

// The bar above the web view, with its accelerators in the window.
class MenuBar {
 public:
  MenuBar(GtkWindow* window, GtkBox* box, MenuActions actions);
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  // Replaces the current bar; a description that cannot be read changes nothing.
  Status install(const bridge::json& description);

 private:
  GtkWidget* buildEntry(const bridge::json& entry, const std::string& label, GtkAccelGroup* accelerators);
  GtkWidget* buildMenu(const bridge::json& entries, GtkAccelGroup* accelerators);

  GtkWindow* window_;
  GtkBox* box_;
  MenuActions actions_;
  GtkWidget* bar_ = nullptr;  // owned by the box
  GObjectPtr<GtkAccelGroup> accelerators_;
};

}  // namespace vellux::shell
