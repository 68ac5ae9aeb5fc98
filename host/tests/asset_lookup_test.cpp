/*
 * Checks how request paths find assets, how content types are chosen and how Brotli data is
 * unpacked. The lookups run against small stores built here, and the compressed input is made with
 * the Brotli encoder, so no asset files are needed.
 */
#include "assets/asset_lookup.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vellux::assets {
namespace {

// Holds a root page, a flat page, a folder with its own index and a name with a space, one for
// each kind of lookup below.
const std::array<Asset, 4> kStore{{
    {"/index.html", "index"},
    {"/about.html", "about"},
    {"/guide/index.html", "guide"},
    {"/assets/app 1.js", "script"},
}};

TEST(AssetLookup, FollowsTheLookupRules) {
  struct Case {
    const char* request;
    const char* found;
  };
  // Page names are tried without their ending, %20 is decoded, and unknown or badly escaped paths
  // end at the index.
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/about", "/about.html"},
      {"/about/", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/assets/app%201.js", "/assets/app 1.js"},
      {"/missing/page", "/index.html"},
      {"/assets/%zz.js", "/index.html"},
      {"/%", "/index.html"},
  };
  for (const auto& c : cases) {
    const Asset* asset = findAsset(kStore, c.request);
    // An assertion, since the next line dereferences the pointer.
    ASSERT_NE(asset, nullptr) << c.request;
    EXPECT_EQ(asset->path, c.found) << c.request;
  }
}

TEST(AssetLookup, DropsOnlyOneTrailingSlash) {
  // Two trailing slashes leave one, and an escaped slash becomes a real one.
  EXPECT_EQ(normalizeRequestPath("/about//"), "/about/");
  EXPECT_EQ(normalizeRequestPath("/"), "index.html");
  EXPECT_EQ(normalizeRequestPath("/a%2Fb"), "/a/b");
}

TEST(AssetLookup, AStoreWithoutIndexFindsNothingForUnknownPaths) {
  // With no index in the store there is nothing to fall back to, so an unknown path gives null.
  const std::array<Asset, 1> store{{{"/a.js", "x"}}};
  EXPECT_EQ(findAsset(store, "/b.js"), nullptr);
  EXPECT_NE(findAsset(store, "/a.js"), nullptr);
}

TEST(AssetLookup, MimeTypesFromExtensionAndContent) {
  struct Case {
    const char* path;
    const char* bytes;
    const char* type;
  };
  // The extension counts in any letter case; the paths without one are judged by their first
  // bytes, with leading spaces skipped before the doctype.
  const Case cases[] = {
      {"/index.html", "", "text/html"},
      {"/assets/a.JS", "", "text/javascript"},
      {"/assets/a.css", "", "text/css"},
      {"/assets/LiberationMono-Bold-x.ttf", "", "font/ttf"},
      {"/assets/icon.png", "", "image/png"},
      {"/assets/x.svg", "", "image/svg+xml"},
      {"/noext", "\x89PNG\r\n", "image/png"},
      {"/noext", "  <!doctype html>", "text/html"},
      {"/noext", "\x01\x02", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(mimeTypeFor(c.path, c.bytes), c.type) << c.path;
}

TEST(AssetLookup, DecompressesBrotliAndRejectsDamage) {
  const std::string text(10000, 'v');
  std::string packed(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  // Goes in as the buffer's capacity and comes back as the compressed length, which the resize
  // below needs.
  size_t size = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &size,
                                    reinterpret_cast<uint8_t*>(packed.data())));
  packed.resize(size);
  auto unpacked = decompress(packed);
  ASSERT_TRUE(unpacked.ok());
  EXPECT_EQ(unpacked.value(), text);

  // A stream cut in half has to fail instead of returning the part that could be unpacked.
  EXPECT_FALSE(decompress(packed.substr(0, packed.size() / 2)).ok());
  EXPECT_FALSE(decompress("not brotli at all").ok());
}

}  // namespace
}  // namespace vellux::assets
