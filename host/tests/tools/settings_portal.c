/* Test tool: a stand-in for the desktop's settings portal on the session bus it is started on. It
 * owns org.freedesktop.portal.Desktop and answers Read and ReadOne for
 * org.freedesktop.appearance color-scheme with its current value; each line on standard input
 * ("0", "1" or "2") becomes the new value and is announced with SettingChanged. It prints "ready"
 * once it owns the name, and ends with its input.
 *   vellux_settings_portal INITIAL-VALUE */
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* GDBus checks incoming calls against this XML before on_call runs, so a wrong argument signature
   or an unlisted method is refused without reaching it. A method added here also needs handling in
   on_call, which treats every name other than Read as ReadOne. */
static const char* const kIntrospection =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "<property name='version' type='u' access='read'/>"
    "</interface></node>";

/* Set from the command line, then replaced by on_input and read by on_call. It needs no lock,
   because these callbacks all run from the one main loop in the main thread. */
static guint32 value;
static GDBusConnection* bus;
static GMainLoop* loop;

static void on_call(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                    const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  (void)connection, (void)sender, (void)path, (void)interface, (void)data;
  const gchar* space = NULL;
  const gchar* key = NULL;
  /* The & in the format borrows the strings from parameters, so they must not be freed. */
  g_variant_get(parameters, "(&s&s)", &space, &key);
  if (strcmp(space, "org.freedesktop.appearance") != 0 || strcmp(key, "color-scheme") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                               "Requested setting not found");
    return;
  }
  /* With value 1, ReadOne replies (<uint32 1>) and Read replies (<<uint32 1>>). Each wrapper takes
     over the floating reference of the one inside, so nothing is unreferenced here. */
  GVariant* answer = g_variant_new_uint32(value);
  /* Read wraps the value once more, as the portal always has. */
  if (strcmp(method, "Read") == 0) answer = g_variant_new_variant(answer);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", answer));
}

static GVariant* on_property(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* name, GError** error, gpointer data) {
  (void)connection, (void)sender, (void)path, (void)interface, (void)name, (void)error, (void)data;
  /* The name can be ignored because the XML declares a single property, the version. */
  return g_variant_new_uint32(2);
}

/* Handles one line per call and stays installed until a read gives no line, as at end of input,
   which stops the loop and so ends the program. */
static gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data) {
  (void)condition, (void)data;
  gchar* line = NULL;
  if (g_io_channel_read_line(channel, &line, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
  }
  /* Parsing stops at the newline kept in the line; text that does not start with a number gives 0. */
  value = (guint32)strtoul(line, NULL, 10);
  g_free(line);
  g_dbus_connection_emit_signal(
      bus, NULL, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged",
      g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(value)), NULL);
  /* Emitting only queues the signal. Flushing first means that it has left this process by the
     time "changed" is printed. */
  g_dbus_connection_flush_sync(bus, NULL, NULL);
  printf("changed %u\n", value);
  /* Standard output is block-buffered on a pipe, so without this a waiting reader would not see
     the line. */
  fflush(stdout);
  return G_SOURCE_CONTINUE;
}

static void on_name(GDBusConnection* connection, const gchar* name, gpointer data) {
  (void)connection, (void)name, (void)data;
  printf("ready\n");
  fflush(stdout);
}

/* Also runs when the name was never obtained, for example because another process on the bus
   already owns it. */
static void on_name_lost(GDBusConnection* connection, const gchar* name, gpointer data) {
  (void)connection, (void)data;
  fprintf(stderr, "vellux_settings_portal: could not own %s\n", name);
  exit(1);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s INITIAL-VALUE\n", argv[0]);
    return 2;
  }
  value = (guint32)strtoul(argv[1], NULL, 10);
  GError* error = NULL;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (bus == NULL) {
    fprintf(stderr, "vellux_settings_portal: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, NULL);
  static const GDBusInterfaceVTable vtable = {on_call, on_property, NULL, {0}};
  /* The object is registered before the name is requested, so a client that sees the name appear
     can call it at once. */
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, NULL, NULL,
                                    NULL);
  g_bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, on_name,
                               on_name_lost, NULL, NULL);
  GIOChannel* input = g_io_channel_unix_new(0);
  /* G_IO_HUP matters because a closed pipe may report only a hang-up, and on_input must still run
     to end the program. */
  g_io_add_watch(input, G_IO_IN | G_IO_HUP, on_input, NULL);
  /* on_input uses loop, but cannot run before g_main_loop_run, so creating it after the watch is
     fine. */
  loop = g_main_loop_new(NULL, FALSE);
  g_main_loop_run(loop);
  return 0;
}
