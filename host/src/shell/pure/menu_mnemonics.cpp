/*
 * Gives each text of a menu a letter in turn, remembering the used ones so that a later text has
 * to take another.
 */
#include "shell/pure/menu_mnemonics.h"

#include <cstddef>
#include <optional>

namespace vellux::shell {
namespace {

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the mnemonic of `text` goes: a free character that begins a word, else any free one.
std::optional<std::size_t> mnemonicIndex(std::string_view text, const std::string& used) {
  // The used letters are kept in lower case, so the candidate is lowered before the search.
  const auto isFree = [&](std::size_t i) {
    return isAsciiLetterOrDigit(text[i]) && used.find(lower(text[i])) == std::string::npos;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a space separates words; a letter after a hyphen or underscore waits for the second
    // pass.
    const bool beginsWord = i == 0 || text[i - 1] == ' ';
    if (beginsWord && isFree(i)) return i;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isFree(i)) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> labelsWithMnemonics(const std::vector<std::string>& texts, std::string_view taken) {
  std::string used;
  for (const char c : taken) used += lower(c);
  std::vector<std::string> labels;
  labels.reserve(texts.size());
  for (const auto& text : texts) {
    const auto index = mnemonicIndex(text, used);
    // "Save" takes s, so "Save As" skips its S and marks index 5, giving "Save _As".
    if (index) used += lower(text[*index]);
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (index && i == *index) label += '_';
      label += text[i];
      // A literal underscore is doubled after any marker is placed: "a_b" becomes "_a__b".
      if (text[i] == '_') label += '_';
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace vellux::shell
