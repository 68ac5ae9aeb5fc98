/*
 * Decides whether GTK should prefer a dark theme and writes the answer into one GtkSettings
 * property. Three inputs feed the decision: the portal's answer, a GSettings key and the GTK theme
 * name. The constructor applies what can be read at once, then starts an asynchronous chain:
 * session bus, signal subscription, portal read. Callbacks store a fresh value where they have
 * one, then call apply(), which weighs all the inputs again. The callbacks get the object as a raw
 * pointer, so the destructor has to detach them.
 */
#include "shell/desktop_color_scheme.h"

#include <memory>

namespace vellux::shell {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
// Long enough for a portal that is started on demand; nothing waits for it.
constexpr int kPortalTimeoutMs = 5000;

// No null check is needed here or in VariantUnref: unique_ptr skips the deleter when it holds
// null.
struct SchemaUnref {
  void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The portal's value, unwrapped: older portals answer Read with a variant inside the variant.
std::optional<SchemePreference> portalValue(GVariant* value) {
  VariantPtr current(g_variant_ref(value));
  // g_variant_get_variant returns a new reference and runs before reset() drops the outer value,
  // so the child outlives its container. A Read reply of (<<uint32 1>>) arrives here as <uint32 1>
  // and takes one turn; a plain uint32 takes none.
  while (g_variant_is_of_type(current.get(), G_VARIANT_TYPE_VARIANT)) {
    current.reset(g_variant_get_variant(current.get()));
  }
  // g_variant_get_uint32 may only be called on a uint32. Another type yields no value, and the
  // callers then keep the preference they had.
  if (!g_variant_is_of_type(current.get(), G_VARIANT_TYPE_UINT32)) return std::nullopt;
  return preferenceFromPortal(g_variant_get_uint32(current.get()));
}

bool cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

DesktopColorScheme::DesktopColorScheme(GtkSettings* settings) : settings_(settings), cancellable_(g_cancellable_new()) {
  g_signal_connect(settings_, "notify::gtk-theme-name", G_CALLBACK(onThemeChanged), this);
  watchGSettings();
  apply();
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), onBusReady, this);
}

DesktopColorScheme::~DesktopColorScheme() {
  // Cancelling comes first: a bus or portal request still under way then finishes with an error
  // and no result, and its callback returns before it uses the pointer to this object.
  g_cancellable_cancel(cancellable_.get());
  if (portalSubscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), portalSubscription_);
  if (interface_) g_signal_handlers_disconnect_by_data(interface_.get(), this);
  g_signal_handlers_disconnect_by_data(settings_, this);
}

void DesktopColorScheme::watchGSettings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return;
  // g_settings_new would abort the program on a missing schema, and so would reading a missing
  // key, so both are looked up first. TRUE searches the parent schema sources too.
  const SchemaPtr schema(g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE));
  // Schemas older than GNOME 42 have no colour-scheme key.
  if (!schema || !g_settings_schema_has_key(schema.get(), kColorSchemeKey)) return;
  interface_.reset(g_settings_new_full(schema.get(), nullptr, nullptr));
  g_signal_connect(interface_.get(), "changed::color-scheme", G_CALLBACK(onGSettingsChanged), this);
  // Reading the key once also makes GSettings report its later changes.
  readGSettings();
}

// Needs interface_ to be set: it is called only after watchGSettings has created it, or from that
// object's own signal.
void DesktopColorScheme::readGSettings() {
  const GCharPtr value(g_settings_get_string(interface_.get(), kColorSchemeKey));
  gsettings_ = preferenceFromGSettings(value.get());
}

void DesktopColorScheme::apply() {
  gchar* themeName = nullptr;
  gboolean current = FALSE;
  g_object_get(settings_, "gtk-theme-name", &themeName, "gtk-application-prefer-dark-theme", &current, nullptr);
  const GCharPtr ownedName(themeName);
  const bool dark = prefersDark(portal_, gsettings_, themeName != nullptr ? themeName : "");
  // Writes only on a difference, so repeated calls with the same inputs cause no further property
  // notifications. With current FALSE and dark true it writes TRUE once; the next call finds them
  // equal.
  if (dark != (current != FALSE)) {
    g_object_set(settings_, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
  }
}

void DesktopColorScheme::onBusReady(GObject*, GAsyncResult* result, gpointer self) {
  GError* rawError = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &rawError);
  const GErrorPtr error(rawError);
  // Without a session bus GSettings and the theme name are all there is.
  if (bus == nullptr) return;
  if (cancelled(error.get())) {
    g_object_unref(bus);
    return;
  }
  auto* scheme = static_cast<DesktopColorScheme*>(self);
  // g_bus_get_finish handed over a reference, which bus_ now owns; the destructor needs it to
  // unsubscribe.
  scheme->bus_.reset(bus);
  // Listening before asking, so a change made while the answer travels is not lost.
  scheme->portalSubscription_ =
      g_dbus_connection_signal_subscribe(bus, kPortalName, kPortalSettings, "SettingChanged", kPortalPath, kAppearance,
                                         G_DBUS_SIGNAL_FLAGS_NONE, onPortalChanged, scheme, nullptr);
  // Read rather than ReadOne: every version of the portal has it.
  g_dbus_connection_call(bus, kPortalName, kPortalPath, kPortalSettings, "Read",
                         g_variant_new("(ss)", kAppearance, kColorSchemeKey), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, kPortalTimeoutMs, scheme->cancellable_.get(), onPortalRead, scheme);
}

void DesktopColorScheme::onPortalRead(GObject* bus, GAsyncResult* result, gpointer self) {
  GError* rawError = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &rawError);
  const GErrorPtr error(rawError);
  // No portal, or one without an appearance setting: GSettings stays in charge.
  if (reply == nullptr) return;
  const VariantPtr ownedReply(reply);
  GVariant* value = nullptr;
  // The "v" format strips one variant layer and returns a new reference, which needs its own owner
  // beside the reply's.
  g_variant_get(reply, "(v)", &value);
  const VariantPtr ownedValue(value);
  const auto preference = portalValue(value);
  if (!preference) return;
  auto* scheme = static_cast<DesktopColorScheme*>(self);
  scheme->portal_ = preference;
  scheme->apply();
}

void DesktopColorScheme::onPortalChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                         GVariant* parameters, gpointer self) {
  // g_variant_get requires a matching type, so a signal of another shape is dropped before
  // unpacking.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* nameSpace = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The "&s" strings are borrowed from parameters and must not be freed; only value is owned here.
  g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, &value);
  const VariantPtr ownedValue(value);
  // The subscription filters on the namespace alone, so changes to its other keys arrive here too.
  if (g_strcmp0(nameSpace, kAppearance) != 0 || g_strcmp0(key, kColorSchemeKey) != 0) return;
  const auto preference = portalValue(value);
  if (!preference) return;
  auto* scheme = static_cast<DesktopColorScheme*>(self);
  scheme->portal_ = preference;
  scheme->apply();
}

void DesktopColorScheme::onGSettingsChanged(GSettings*, const gchar*, gpointer self) {
  auto* scheme = static_cast<DesktopColorScheme*>(self);
  scheme->readGSettings();
  scheme->apply();
}

// Nothing is stored for the theme, because apply() reads the current name itself.
void DesktopColorScheme::onThemeChanged(GtkSettings*, GParamSpec*, gpointer self) {
  static_cast<DesktopColorScheme*>(self)->apply();
}

}  // namespace vellux::shell
