#pragma once
// Keeps the page's `prefers-color-scheme` equal to the desktop's light or dark preference, live.
//
// WebKitGTK (measured with 2.50 on GTK 3) derives `prefers-color-scheme` from GtkSettings'
// `gtk-application-prefer-dark-theme`, and also from a GTK theme name ending in "-dark". Changing the
// setting while a page is shown fires the page's media-query change at once; setting it before the page
// loads makes the page's first paint right. So the host only has to keep that one setting in step with
// the desktop. A "-dark" theme makes the page dark whatever the setting says, so a desktop that asks for
// light with a dark-named theme still gets a dark page.

#include "shell/glib_handles.h"
#include "shell/pure/color_scheme_rule.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <optional>

namespace vellux::shell {

// Follows the settings portal's `color-scheme` (and its SettingChanged signal), GNOME's interface
// setting when no portal answers, and the GTK theme's name, for as long as it lives. It never blocks:
// GSettings is read at once (a local read), the session bus and the portal answer later.
class DesktopColorScheme {
 public:
  // `settings` is GTK's default settings object, which outlives this one.
  explicit DesktopColorScheme(GtkSettings* settings);
  ~DesktopColorScheme();
  DesktopColorScheme(const DesktopColorScheme&) = delete;
  DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

 private:
  void watchGSettings();
  void readGSettings();
  void apply();

  static void onBusReady(GObject*, GAsyncResult* result, gpointer self);
  static void onPortalRead(GObject* bus, GAsyncResult* result, gpointer self);
  static void onPortalChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                              GVariant* parameters, gpointer self);
  static void onGSettingsChanged(GSettings*, const gchar*, gpointer self);
  static void onThemeChanged(GtkSettings*, GParamSpec*, gpointer self);

  GtkSettings* settings_;
  GObjectPtr<GCancellable> cancellable_;  // cancelled on destruction, so late answers find nobody
  GObjectPtr<GDBusConnection> bus_;       // null until connected, or when there is no session bus
  GObjectPtr<GSettings> interface_;       // null when the desktop schemas lack the key
  guint portalSubscription_ = 0;
  std::optional<SchemePreference> portal_;     // empty until the portal answers
  std::optional<SchemePreference> gsettings_;  // empty without the key
};

}  // namespace vellux::shell
