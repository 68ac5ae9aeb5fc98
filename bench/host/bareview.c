// The floor of the start-up and memory benchmarks: the least a GTK 3 + WebKitGTK 4.1 program does to
// show a text file and let it be edited. One window of vellux's first size, one web view with vellux's
// fixed settings (no GPU compositing), the file's text loaded as plain text and made editable; no menu,
// no scripts, no conversion. With VELLUX_TRACE_STARTUP set it prints the same trace lines as vellux
// ("vellux-trace load-finished MS", "vellux-trace ready MS", from the start of main), so the start-up
// benchmark can run it in vellux's place. Built on the fly by the benchmarks.
//   bareview FILE
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>

static gint64 started;

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer user_data) {
  (void)view;
  (void)user_data;
  if (event != WEBKIT_LOAD_FINISHED || g_getenv("VELLUX_TRACE_STARTUP") == NULL) return;
  const double ms = (double)(g_get_monotonic_time() - started) / 1000.0;
  // The text is in the page once it has loaded: nothing else is to come.
  printf("vellux-trace load-finished %.1f\nvellux-trace ready %.1f\n", ms, ms);
  fflush(stdout);
}

int main(int argc, char **argv) {
  started = g_get_monotonic_time();
  if (argc != 2) {
    fprintf(stderr, "usage: bareview FILE\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  gchar *text = NULL;
  GError *error = NULL;
  if (!g_file_get_contents(argv[1], &text, NULL, &error)) {
    fprintf(stderr, "bareview: %s\n", error->message);
    return 1;
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget *view = webkit_web_view_new();
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_set_editable(WEBKIT_WEB_VIEW(view), TRUE);
  webkit_web_view_load_plain_text(WEBKIT_WEB_VIEW(view), text);
  g_free(text);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);
  gtk_main();
  return 0;
}
