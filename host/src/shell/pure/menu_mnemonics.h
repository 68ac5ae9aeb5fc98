#pragma once
// Mnemonics for the menu bar: each item of a menu gets its own letter, so Alt and the letter open a
// menu of the bar and the letter alone chooses an item of an open menu, as in every GTK program.

#include <string>
#include <string_view>
#include <vector>

namespace vellux::shell {

// GTK mnemonic labels for the texts of one menu, in order. The first letter or digit of a word that no
// earlier item (nor `taken`, the letters the menu's predefined items use) has is marked with "_",
// else any such character of the text; a text with none left has no mnemonic. Underscores of the
// texts are doubled, so the label shows the text exactly. Letters are compared without case.
std::vector<std::string> labelsWithMnemonics(const std::vector<std::string>& texts, std::string_view taken = {});

}  // namespace vellux::shell
