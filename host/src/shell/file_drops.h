#pragma once
// Files dragged onto the window: the page hears "enter", "over", "leave" and "drop" with the dropped
// paths, and the web view never sees the drop, so it never navigates to a dropped file.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vellux::shell {

// Watches one web view's drags while it lives; the view must outlive this object.
class FileDrops {
 public:
  explicit FileDrops(WebKitWebView* view);
  ~FileDrops();
  FileDrops(const FileDrops&) = delete;
  FileDrops& operator=(const FileDrops&) = delete;

 private:
  static gboolean onDragMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void onDragLeave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean onDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                                 guint info, guint time, gpointer self);

  WebKitWebView* view_;
  // Whether the page has heard "enter", and whether the next data is a drop and where it happened.
  bool dragInside_ = false;
  bool dropPending_ = false;
  int dropX_ = 0;
  int dropY_ = 0;
};

}  // namespace vellux::shell
