/*
 * Works on paths purely as text, without asking the file system. The questions about a path go
 * through parse, which splits it into a prefix, a root flag and components, so different spellings
 * of separators compare alike. joinPath and absolutePosixPath build new strings instead, and only
 * the latter resolves "..". Links are not followed, so two paths to one file through a link count
 * as different.
 */
#include "fs/path_rules.h"

#include <vector>

namespace vellux::fs {
namespace {

struct ParsedPath {
  // The Windows prefix in one spelling per kind ("C:", "\\server\share", "\\?\C:"), empty for none.
  std::string prefix;
  bool hasRoot = false;
  // Views into the parsed text, so a ParsedPath must not outlive the string it came from. The
  // components keep "..".
  std::vector<std::string_view> components;
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Splits `rest` at the separators `isSep` accepts, dropping empty and "." components.
template <typename IsSep>
void splitComponents(std::string_view rest, IsSep isSep, std::vector<std::string_view>& out) {
  size_t start = 0;
  for (size_t i = 0; i <= rest.size(); ++i) {
    // The step one past the end closes the last component, which has no separator after it.
    // "a//./b/" gives "a" and "b": the empty parts and the "." are dropped.
    if (i == rest.size() || isSep(rest[i])) {
      const std::string_view part = rest.substr(start, i - start);
      if (!part.empty() && part != ".") out.push_back(part);
      start = i + 1;
    }
  }
}

// The component of `text` up to the first separator, and what follows that separator.
template <typename IsSep>
std::pair<std::string_view, std::string_view> nextComponent(std::string_view text, IsSep isSep) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (isSep(text[i])) return {text.substr(0, i), text.substr(i + 1)};
  }
  return {text, std::string_view{}};
}

ParsedPath parsePosix(std::string_view path) {
  ParsedPath parsed;
  parsed.hasRoot = !path.empty() && path.front() == '/';
  splitComponents(
      path, [](char c) { return c == '/'; }, parsed.components);
  return parsed;
}

ParsedPath parseWindows(std::string_view path) {
  const auto anySep = [](char c) { return c == '\\' || c == '/'; };
  const auto backslash = [](char c) { return c == '\\'; };
  ParsedPath parsed;
  std::string_view rest = path;
  bool verbatim = false;

  if (path.size() >= 2 && anySep(path[0]) && anySep(path[1])) {
    const std::string_view afterSlashes = path.substr(2);
    if (path.substr(0, 4) == R"(\\?\)") {
      // Extended-length: only back-slashes separate, and the root is implied.
      verbatim = true;
      std::string_view body = path.substr(4);
      // For \\?\UNC\server\share\docs the prefix takes in the server and the share, leaving "docs"
      // as the only component.
      if (body.substr(0, 4) == R"(UNC\)") {
        auto [server, afterServer] = nextComponent(body.substr(4), backslash);
        auto [share, afterShare] = nextComponent(afterServer, backslash);
        parsed.prefix = R"(\\?\UNC\)" + std::string(server) + "\\" + std::string(share);
        rest = afterShare;
      } else if (body.size() >= 2 && isAsciiLetter(body[0]) && body[1] == ':' &&
                 (body.size() == 2 || body[2] == '\\')) {
        parsed.prefix = std::string(R"(\\?\)") + upper(body[0]) + ":";
        rest = body.substr(2);
      } else {
        auto [name, after] = nextComponent(body, backslash);
        parsed.prefix = R"(\\?\)" + std::string(name);
        rest = after;
      }
      parsed.hasRoot = true;
    } else if (afterSlashes.size() >= 2 && afterSlashes[0] == '.' && anySep(afterSlashes[1])) {
      auto [device, after] = nextComponent(afterSlashes.substr(2), anySep);
      parsed.prefix = R"(\\.\)" + std::string(device);
      parsed.hasRoot = true;
      rest = after;
    } else {
      auto [server, afterServer] = nextComponent(afterSlashes, anySep);
      auto [share, afterShare] = nextComponent(afterServer, anySep);
      // A server without a share is no prefix: \\server keeps the whole path in rest and ends up
      // as a rooted path with the component "server", which isAbsolutePath refuses.
      if (!server.empty() && !share.empty()) {
        parsed.prefix = "\\\\" + std::string(server) + "\\" + std::string(share);
        parsed.hasRoot = true;
        rest = afterShare;
      }
    }
  } else if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') {
    parsed.prefix = std::string(1, upper(path[0])) + ":";
    rest = path.substr(2);
  }

  // Shares, device and extended-length prefixes have set the root already. What remains is a drive
  // or no prefix, where the next character decides: "C:\docs" is rooted, "C:docs" is not.
  if (parsed.prefix.empty() || !parsed.hasRoot) {
    parsed.hasRoot = !rest.empty() && anySep(rest.front());
  }
  // After an extended-length prefix "/" is an ordinary character, so \\?\C:\a/b has the single
  // component "a/b".
  if (verbatim) splitComponents(rest, backslash, parsed.components);
  else splitComponents(rest, anySep, parsed.components);
  return parsed;
}

ParsedPath parse(std::string_view path, PathFlavour flavour) {
  return flavour == PathFlavour::Posix ? parsePosix(path) : parseWindows(path);
}

}  // namespace

bool isPathSeparator(char c, PathFlavour flavour) { return c == '/' || (flavour == PathFlavour::Windows && c == '\\'); }

bool isAbsolutePath(std::string_view path, PathFlavour flavour) {
  const ParsedPath parsed = parse(path, flavour);
  if (flavour == PathFlavour::Posix) return parsed.hasRoot;
  // Both parts are needed: "C:docs" has a prefix but no root, and "\docs" has a root but no
  // prefix.
  return !parsed.prefix.empty() && parsed.hasRoot;
}

std::string fileNameOf(std::string_view path, PathFlavour flavour) {
  const ParsedPath parsed = parse(path, flavour);
  // The prefix is not a component, so "C:\" and a bare share have no name, while "/docs/notes/."
  // gives "notes".
  if (parsed.components.empty() || parsed.components.back() == "..") return {};
  return std::string(parsed.components.back());
}

std::string joinPath(std::string_view folder, std::string_view name, PathFlavour flavour) {
  std::string joined(folder);
  const bool needsSeparator =
      !folder.empty() && !isPathSeparator(folder.back(), flavour) &&
      // "C:" joined with "a" is "C:a", the drive's current folder.
      !(flavour == PathFlavour::Windows && folder.size() == 2 && folder[1] == ':' && isAsciiLetter(folder[0]));
  if (needsSeparator) joined += flavour == PathFlavour::Posix ? '/' : '\\';
  joined += name;
  return joined;
}

std::string absolutePosixPath(std::string_view path, std::string_view folder) {
  std::vector<std::string_view> components;
  const auto isSep = [](char c) { return c == '/'; };
  // The folder's components go in first, so a leading ".." in a relative path can climb out of it:
  // "../x.md" from "/docs/notes" becomes "/docs/x.md".
  if (!path.starts_with('/')) splitComponents(folder, isSep, components);
  splitComponents(path, isSep, components);
  std::vector<std::string_view> kept;
  for (const auto component : components) {
    if (component != "..") kept.push_back(component);
    else if (!kept.empty()) kept.pop_back();
  }
  std::string absolute;
  for (const auto component : kept) {
    absolute += '/';
    absolute += component;
  }
  // When every component was cancelled, the result is the root and not an empty string.
  return absolute.empty() ? "/" : absolute;
}

bool samePath(std::string_view a, std::string_view b, PathFlavour flavour) {
  const ParsedPath left = parse(a, flavour);
  const ParsedPath right = parse(b, flavour);
  // ".." is compared as written, so "/a/../b" and "/b" differ. A relative path never equals a
  // rooted one, and "C:\docs" differs from its extended-length form because the prefixes differ.
  return left.prefix == right.prefix && left.hasRoot == right.hasRoot && left.components == right.components;
}

}  // namespace vellux::fs
