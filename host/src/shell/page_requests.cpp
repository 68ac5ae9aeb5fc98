/*
 * Registers the window and menu operations that the page may call by name and carries them out on
 * the MainWindow. addPageRequests enters each one in the command table to run on the main thread,
 * where GTK calls belong; a handler reads its Arguments if it needs them, acts on the window and
 * returns an Outcome as the answer. Unhandled keys meet the installed menu through the window's
 * accelerator groups, so the modifier masks here must agree with those the menu bar registers.
 */
#include "shell/page_requests.h"

#include "shell/main_window.h"
#include "shell/pure/accelerator.h"

#include <string>

namespace vellux::shell {
namespace {

using bridge::Arguments;
using bridge::json;
using bridge::Outcome;
using bridge::RunsOn;

Outcome setTitle(MainWindow& window, const Arguments& args) {
  const auto title = args.requiredString("title");
  if (!title) return Outcome::error("A window title must be text.");
  gtk_window_set_title(window.gtkWindow(), title.value().c_str());
  return Outcome::null();
}

// Maximizing is only a request to the window manager, so the null answer does not confirm the new
// state; "window|query" reads it.
Outcome toggleMaximize(MainWindow& window) {
  GtkWindow* gtkWindow = window.gtkWindow();
  if (gtk_window_is_maximized(gtkWindow)) gtk_window_unmaximize(gtkWindow);
  else gtk_window_maximize(gtkWindow);
  return Outcome::null();
}

Outcome describeWindow(MainWindow& window) {
  GtkWindow* gtkWindow = window.gtkWindow();
  GtkWidget* widget = GTK_WIDGET(gtkWindow);
  GtkWidget* view = GTK_WIDGET(window.webView());
  int width = 0;
  int height = 0;
  gtk_window_get_size(gtkWindow, &width, &height);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  // There is no GdkWindow until the widget is realized; the empty state then reports minimized and
  // fullscreen as false.
  const GdkWindowState state = gdk != nullptr ? gdk_window_get_state(gdk) : GdkWindowState{};
  const char* title = gtk_window_get_title(gtkWindow);
  json description = json::object();
  description["title"] = title != nullptr ? title : "";
  description["innerWidth"] = gtk_widget_get_allocated_width(view);
  description["innerHeight"] = gtk_widget_get_allocated_height(view);
  description["outerWidth"] = width;
  description["outerHeight"] = height;
  description["scaleFactor"] = gtk_widget_get_scale_factor(widget);
  // gboolean is an int, so the comparison with TRUE is what makes this a JSON boolean instead of 0
  // or 1.
  description["maximized"] = gtk_window_is_maximized(gtkWindow) == TRUE;
  description["minimized"] = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  description["fullscreen"] = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  description["focused"] = gtk_window_is_active(gtkWindow) == TRUE;
  description["visible"] = gtk_widget_get_visible(widget) == TRUE;
  description["decorated"] = gtk_window_get_decorated(gtkWindow) == TRUE;
  description["resizable"] = gtk_window_get_resizable(gtkWindow) == TRUE;
  return Outcome::value(std::move(description));
}

// A failed read and an absent value both come out as empty text, which keyNameForDomKey accepts.
std::string textOf(const Arguments& args, const char* key) {
  auto text = args.optionalString(key);
  return text && text.value() ? *text.value() : std::string();
}

// A key the page saw and left alone, offered to the menu's accelerators.
Outcome activateAccelerator(MainWindow& window, const Arguments& args) {
  // Ctrl+Shift+S arrives as code "KeyS" and key "S"; the name becomes "s" and Shift travels in the
  // mask, the same form addAccelerator registers.
  const std::string name = keyNameForDomKey(textOf(args, "code"), textOf(args, "key"));
  if (name.empty()) return Outcome::null();
  const guint keyval = gdk_keyval_from_name(name.c_str());
  if (keyval == GDK_KEY_VoidSymbol || keyval == 0) return Outcome::null();
  int modifiers = 0;
  if (args.flag("ctrl")) modifiers |= GDK_CONTROL_MASK;
  if (args.flag("shift")) modifiers |= GDK_SHIFT_MASK;
  if (args.flag("alt")) modifiers |= GDK_MOD1_MASK;
  if (args.flag("meta")) modifiers |= GDK_SUPER_MASK;
  // The result is dropped: a key that matches no accelerator is an ordinary case and gets the same
  // null answer.
  gtk_accel_groups_activate(G_OBJECT(window.gtkWindow()), keyval, static_cast<GdkModifierType>(modifiers));
  return Outcome::null();
}

Outcome installMenu(MainWindow& window, const Arguments& args) {
  const auto status = window.menu().install(args.value("menu"));
  return status ? Outcome::null() : Outcome::error(status.error());
}

}  // namespace

void addPageRequests(bridge::CommandTable& table, MainWindow& window) {
  MainWindow* target = &window;
  // Adapts a plain function to the table's handler form. The inner closure captures by value
  // because it outlives both this lambda and the call to addPageRequests.
  const auto on = [target](Outcome (*operation)(MainWindow&, const Arguments&)) {
    return [target, operation](const Arguments& args) { return operation(*target, args); };
  };
  table.add({"window|set_title", RunsOn::MainThread, on(setTitle)});
  table.add({"window|destroy", RunsOn::MainThread, [target](const Arguments&) {
               // Destroyed after answering, so the page's promise settles first.
               target->destroySoon();
               return Outcome::null();
             }});
  table.add(
      {"window|toggle_maximize", RunsOn::MainThread, [target](const Arguments&) { return toggleMaximize(*target); }});
  table.add({"window|query", RunsOn::MainThread, [target](const Arguments&) { return describeWindow(*target); }});
  table.add({"window|listen_close_requests", RunsOn::MainThread, [target](const Arguments& args) {
               target->listenForCloseRequests(args.flag("listening"));
               return Outcome::null();
             }});
  table.add({"window|unhandled_key", RunsOn::MainThread, on(activateAccelerator)});
  table.add({"menu|set_application_menu", RunsOn::MainThread, on(installMenu)});
}

}  // namespace vellux::shell
