#pragma once
// The front end's files, compiled into the program brotli-compressed and keyed by web path.

#include <span>
#include <string_view>

namespace vellux::assets {

struct Asset {
  std::string_view path;        // begins with "/", e.g. "/assets/index-abc123.js"
  std::string_view compressed;  // brotli stream of the file's bytes
};

// Generated at build time from ui/dist.
std::span<const Asset> builtInAssets();

}  // namespace vellux::assets
