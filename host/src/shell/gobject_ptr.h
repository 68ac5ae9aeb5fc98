#pragma once
// Owning handles for GLib objects and GLib-allocated memory, so every reference is released once.

#include <glib-object.h>

#include <memory>

namespace vellux::shell {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

}  // namespace vellux::shell
