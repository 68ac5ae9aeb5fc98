#include "shell/file_drops.h"

#include "bridge/outcome.h"
#include "fs/unicode_text.h"
#include "shell/glib_handles.h"
#include "shell/host_events.h"

#include <string>
#include <vector>

namespace vellux::shell {
namespace {

using bridge::json;

// The dropped local files' paths, as their exact bytes. A path that is not UTF-8 is left out with a
// sentence on the standard error: as JSON text the page could only be given another name.
std::vector<std::string> pathsFrom(GtkSelectionData* data) {
  std::vector<std::string> paths;
  const GStrvPtr uris(gtk_selection_data_get_uris(data));
  if (!uris) return paths;
  for (gchar** uri = uris.get(); *uri != nullptr; ++uri) {
    const GCharPtr filename(g_filename_from_uri(*uri, nullptr, nullptr));
    if (!filename) continue;
    if (!fs::isValidUtf8(filename.get())) {
      g_printerr("vellux: %s\n", fs::notUtf8PathMessage(filename.get()).c_str());
      continue;
    }
    paths.emplace_back(filename.get());
  }
  return paths;
}

json position(int x, int y) { return json{{"x", x}, {"y", y}}; }

}  // namespace

FileDrops::FileDrops(WebKitWebView* view) : view_(view) {
  g_signal_connect(view_, "drag-motion", G_CALLBACK(onDragMotion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(onDragLeave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(onDragDrop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(onDragDataReceived), this);
}

FileDrops::~FileDrops() { g_signal_handlers_disconnect_by_data(view_, this); }

gboolean FileDrops::onDragMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint, gpointer self) {
  auto* drops = static_cast<FileDrops*>(self);
  if (!drops->dragInside_) {
    drops->dragInside_ = true;
    emitHostEvent(drops->view_, "drag-drop",
                  json{{"type", "enter"}, {"paths", json::array()}, {"position", position(x, y)}});
  } else {
    emitHostEvent(drops->view_, "drag-drop", json{{"type", "over"}, {"position", position(x, y)}});
  }
  return FALSE;  // the web view still answers the drag, so the drop is offered to us
}

void FileDrops::onDragLeave(GtkWidget*, GdkDragContext*, guint, gpointer self) {
  auto* drops = static_cast<FileDrops*>(self);
  // GTK sends a leave just before a drop too; the page hears "drop" instead of that one.
  if (drops->dropPending_ || !drops->dragInside_) return;
  drops->dragInside_ = false;
  emitHostEvent(drops->view_, "drag-drop", json{{"type", "leave"}});
}

gboolean FileDrops::onDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self) {
  auto* drops = static_cast<FileDrops*>(self);
  drops->dropPending_ = true;
  drops->dropX_ = x;
  drops->dropY_ = y;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;  // the web view never sees the drop, so it never navigates to the dropped file
}

void FileDrops::onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                                   guint, guint time, gpointer self) {
  auto* drops = static_cast<FileDrops*>(self);
  if (!drops->dropPending_) return;  // the web view's own look-ahead while dragging
  drops->dropPending_ = false;
  drops->dragInside_ = false;
  const auto paths = pathsFrom(data);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  emitHostEvent(drops->view_, "drag-drop",
                json{{"type", "drop"}, {"paths", paths}, {"position", position(drops->dropX_, drops->dropY_)}});
}

}  // namespace vellux::shell
