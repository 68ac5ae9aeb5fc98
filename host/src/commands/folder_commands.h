#pragma once
// The file browser's commands: list a folder, create an untitled document, rename or move a document,
// delete one, create a folder. They touch only regular Markdown files and existing folders, never
// overwrite an entry, never follow a link to change what it points to and never work recursively.

#include "bridge/command_table.h"

#include <string>
#include <vector>

namespace vellux::commands {

inline constexpr const char* kNoUnusedDocumentName = "Could not find an unused document name in this folder.";
inline constexpr const char* kInvalidFileName = "Invalid file name.";
inline constexpr int kUntitledCandidates = 10000;

// "Untitled.md" for 1, "Untitled N.md" for N from 2.
std::string untitledName(int number);

struct ListedEntry {
  std::string name;
  bool isDirectory = false;
};

// Directories first; then by the names' full lower-case mapping, then by the exact names, both by code point.
void sortListing(std::vector<ListedEntry>& entries);

bridge::Outcome listMarkdownDirectory(const bridge::Arguments& args);
bridge::Outcome createMarkdownDocument(const bridge::Arguments& args);
bridge::Outcome relocateMarkdownDocument(const bridge::Arguments& args);
bridge::Outcome deleteMarkdownDocument(const bridge::Arguments& args);
bridge::Outcome createBrowserDirectory(const bridge::Arguments& args);

}  // namespace vellux::commands
