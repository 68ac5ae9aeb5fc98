#pragma once
// Owning handles for GLib objects and GLib allocations, so every reference and every block is
// released exactly once.

#include <glib-object.h>

#include <memory>

namespace vellux::shell {

// Drops one reference to a GObject.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

// Owns one reference to a GObject of type T.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Frees memory GLib allocated.
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

// Owns a string GLib allocated.
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Frees a NULL-terminated array of strings GLib allocated.
struct GStrvFree {
  void operator()(gchar** strings) const { g_strfreev(strings); }
};

// Owns a NULL-terminated array of strings, as g_strsplit and gtk_selection_data_get_uris give them.
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

// Frees a GError.
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// Owns a GError.
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Drops one reference to a GBytes.
struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// Owns one reference to a GBytes.
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// Frees a thread pool after its queued and running work has finished.
struct ThreadPoolDrain {
  void operator()(GThreadPool* pool) const { g_thread_pool_free(pool, FALSE, TRUE); }
};

// Owns a GThreadPool; letting it go waits for all of its work.
using ThreadPoolPtr = std::unique_ptr<GThreadPool, ThreadPoolDrain>;

}  // namespace vellux::shell
