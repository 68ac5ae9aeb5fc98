/* Test tool: a small window at the given screen position that drags the given files
 * (as text/uri-list) when the mouse is pressed on it and moved away.
 *   vellux_drag_source X Y FILE... */
#include <gtk/gtk.h>

static gchar** uris;

static void on_drag_data_get(GtkWidget* w, GdkDragContext* c, GtkSelectionData* data, guint info, guint time,
                             gpointer user) {
  (void)w;
  (void)c;
  (void)info;
  (void)time;
  (void)user;
  gtk_selection_data_set_uris(data, uris);
}

static void on_drag_end(GtkWidget* w, GdkDragContext* c, gpointer user) {
  (void)w;
  (void)c;
  (void)user;
  gtk_main_quit();
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) {
    g_printerr("usage: %s X Y FILE...\n", argv[0]);
    return 2;
  }
  uris = g_new0(gchar*, argc - 2);
  for (int i = 3; i < argc; ++i) uris[i - 3] = g_filename_to_uri(argv[i], NULL, NULL);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "vellux drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 60, 60);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkTargetEntry target = {(gchar*)"text/uri-list", 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
  g_signal_connect(box, "drag-end", G_CALLBACK(on_drag_end), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  g_print("ready\n");
  gtk_main();
  return 0;
}
