/*
 * Carries out the file browser's requests. Each handler reads its arguments, runs the checks on
 * paths and names, and only then lets the fs functions change anything; the first failure becomes
 * the error answer and ends the request. The handlers share no state, so each request is judged by
 * what is on disk at that moment. Listing goes through two helpers, one that filters the folder's
 * entries and one that orders them, before the result is turned into JSON.
 */
#include "commands/folder_commands.h"

#include "commands/answers.h"
#include "fs/entry_checks.h"
#include "fs/file_move.h"
#include "fs/file_operations.h"
#include "fs/folder_listing.h"
#include "fs/name_rules.h"
#include "fs/path_rules.h"
#include "fs/unicode_text.h"

#include <algorithm>
#include <tuple>

namespace vellux::commands {
namespace {

// The folder's documents and subfolders. Links are dropped, and so are pipes, sockets and devices:
// none of them is a document or a folder. So is an entry whose name is not UTF-8: the page could only
// be given another name, which would lead nowhere or somewhere else.
Result<std::vector<ListedEntry>> readFolder(const std::string& path) {
  auto listed = fs::listFolder(path);
  if (!listed) return Error{listed.error()};
  std::vector<ListedEntry> entries;
  for (auto& entry : listed.value()) {
    if (!fs::isValidUtf8(entry.name)) continue;
    switch (entry.kind) {
      case fs::EntryKind::Directory: entries.push_back({std::move(entry.name), true}); break;
      case fs::EntryKind::RegularFile:
        if (fs::hasMarkdownExtension(entry.name)) entries.push_back({std::move(entry.name), false});
        break;
      case fs::EntryKind::Other: break;
    }
  }
  return success(std::move(entries));
}

}  // namespace

std::string untitledName(int number) {
  return number == 1 ? std::string("Untitled.md") : "Untitled " + std::to_string(number) + ".md";
}

// Sorts wrapped entries so that each lower-case key is computed once per entry and not again in
// every comparison.
void sortListing(std::vector<ListedEntry>& entries) {
  struct Keyed {
    std::string lower;
    ListedEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  // Braced initializers run left to right, so the key is taken from the name before the entry is
  // moved away. With the two fields in the other order, the key would come from a moved-from
  // string.
  for (auto& entry : entries) keyed.push_back({fs::fullLowerCase(entry.name), std::move(entry)});
  // std::string compares bytes as unsigned values, which for UTF-8 is code-point order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // The directory flags are compared with a and b swapped: for a folder a and a file b this
    // tests false < true, which puts the folder first. The exact name settles equal keys, so
    // "A.md" comes before "a.md".
    return std::tie(b.entry.isDirectory, a.lower, a.entry.name) < std::tie(a.entry.isDirectory, b.lower, b.entry.name);
  });
  // The old elements were moved from above and hold nothing useful, so they are dropped before the
  // sorted ones are moved in.
  entries.clear();
  for (auto& item : keyed) entries.push_back(std::move(item.entry));
}

bridge::Outcome listMarkdownDirectory(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  if (auto folder = fs::checkListingFolder(path.value()); !folder) return bridge::Outcome::error(folder.error());
  auto entries = readFolder(path.value());
  if (!entries) return bridge::Outcome::error(entries.error());
  sortListing(entries.value());
  // Starts as an explicit array so that a folder with nothing to show answers an empty list and
  // not null.
  bridge::json listing = bridge::json::array();
  for (const auto& entry : entries.value()) {
    bridge::json record = bridge::json::object();
    record["name"] = entry.name;
    record["path"] = fs::joinPath(path.value(), entry.name);
    record["isDirectory"] = entry.isDirectory;
    listing.push_back(std::move(record));
  }
  return bridge::Outcome::value(std::move(listing));
}

bridge::Outcome createMarkdownDocument(const bridge::Arguments& args) {
  const auto folder = args.requiredString("folder");
  if (!folder) return bridge::Outcome::error(folder.error());
  if (auto checked = fs::checkCreationFolder(folder.value()); !checked) return bridge::Outcome::error(checked.error());
  // Tries the names in ascending order and takes the first free one: with "Untitled.md" and
  // "Untitled 2.md" present, the third round creates "Untitled 3.md".
  for (int number = 1; number <= kUntitledCandidates; ++number) {
    const std::string candidate = fs::joinPath(folder.value(), untitledName(number));
    // Creating and testing for an existing entry are one step, so a concurrent creator is never overwritten.
    const auto created = fs::createNewFile(candidate);
    // Only a name already in use leads to the next number. A real failure ends the search at once,
    // since it is an answer in itself and up to 10000 attempts could follow.
    if (!created) return bridge::Outcome::error(created.error());
    if (created.value() == fs::NewFile::Created) return bridge::Outcome::value(candidate);
  }
  return bridge::Outcome::error(kNoUnusedDocumentName);
}

// Serves both renaming and moving: a rename passes the current folder with a new name, a move
// passes another folder and may leave the name out.
bridge::Outcome relocateMarkdownDocument(const bridge::Arguments& args) {
  const auto source = args.requiredString("source");
  if (!source) return bridge::Outcome::error(source.error());
  const auto folder = args.requiredString("folder");
  if (!folder) return bridge::Outcome::error(folder.error());
  const auto name = args.optionalString("name");
  if (!name) return bridge::Outcome::error(name.error());

  if (auto file = fs::checkMarkdownFile(source.value()); !file) return bridge::Outcome::error(file.error());
  // Without a name the source's own file name is kept. The checks below run on the result either
  // way, so a kept name has to meet the same rules as a typed one.
  const std::string newName = name.value().value_or(fs::fileNameOf(source.value()));
  if (!fs::isValidUtf8(newName)) return bridge::Outcome::error(kInvalidFileName);
  if (auto valid = fs::checkEntryName(newName); !valid) return bridge::Outcome::error(valid.error());
  if (auto markdown = fs::checkMarkdownName(newName); !markdown) return bridge::Outcome::error(markdown.error());
  if (auto destinationFolder = fs::checkExistingFolder(folder.value(), fs::kSelectDestinationFolder);
      !destinationFolder) {
    return bridge::Outcome::error(destinationFolder.error());
  }

  const std::string destination = fs::joinPath(folder.value(), newName);
  // Source and destination being the same is a success with nothing to do, and it must be caught
  // here because the move would otherwise be given its own source as the target.
  if (fs::samePath(destination, source.value())) return bridge::Outcome::value(source.value());
  if (auto moved = fs::moveByCopy(source.value(), destination); !moved) return bridge::Outcome::error(moved.error());
  return bridge::Outcome::value(destination);
}

bridge::Outcome deleteMarkdownDocument(const bridge::Arguments& args) {
  const auto path = args.requiredString("path");
  if (!path) return bridge::Outcome::error(path.error());
  // Has to come before the removal, which is handed the path with no further test.
  if (auto file = fs::checkMarkdownFile(path.value()); !file) return bridge::Outcome::error(file.error());
  // Removing a name never follows a link and, here, ignores the file's own write permission, as a
  // delete that clears the read-only mark would.
  return answerNull(fs::removeFile(path.value()));
}

bridge::Outcome createBrowserDirectory(const bridge::Arguments& args) {
  const auto parent = args.requiredString("parent");
  if (!parent) return bridge::Outcome::error(parent.error());
  const auto name = args.requiredString("name");
  if (!name) return bridge::Outcome::error(name.error());
  // The name is checked before it is joined to the parent, because the joined path goes straight
  // to folder creation.
  if (auto valid = fs::checkEntryName(name.value()); !valid) return bridge::Outcome::error(valid.error());
  if (auto folder = fs::checkExistingFolder(parent.value(), fs::kSelectParentFolder); !folder) {
    return bridge::Outcome::error(folder.error());
  }
  const std::string created = fs::joinPath(parent.value(), name.value());
  if (auto made = fs::createFolder(created); !made) return bridge::Outcome::error(made.error());
  return bridge::Outcome::value(created);
}

}  // namespace vellux::commands
