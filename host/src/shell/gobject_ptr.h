#pragma once
// Owning handles for GLib objects, so every reference is released exactly once.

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

using GString_ = std::unique_ptr<char, GFree>;

}  // namespace vellux::shell
