#pragma once
// Which addresses are the app's own pages. The bridge answers only them, the web view shows only them,
// and the asset scheme serves only them.

#include <string>
#include <string_view>

namespace vellux::shell {

// True for an address under the app's origin, "app://localhost/…". The origin without a path, a host
// that merely begins the same ("app://localhost.example/") and every other address are not.
bool isOwnPageUri(std::string_view uri);

// The pattern WebKit matches a user script's allow-list against: every page of the app's origin.
std::string ownPagesPattern();

}  // namespace vellux::shell
