/*
 * Checks the menu's text rules through tables of input and expected result: which letter of a
 * label becomes its mnemonic, how an accelerator string splits into a key name and modifiers,
 * which JSON shapes pass as a menu, and what a key event from the page is called. Each test hands
 * plain values to one function and compares what it returns, so no menu or window is built. The
 * accelerator table and the key event table expect the same spellings, such as "minus", "F1" and
 * "Tab".
 */
#include "shell/pure/accelerator.h"
#include "shell/pure/menu_description.h"
#include "shell/pure/menu_mnemonics.h"

#include <gtest/gtest.h>

namespace vellux::shell {
namespace {

// Letters are given out in order, and a taken one is skipped. In the second list "Save" has S, so
// "Save As" moves on to the A of its next word; "Export as PDF" finds E and A gone and gets P.
// "Quiet" has one word and its Q is reserved by the second argument, so it falls back to the u
// inside.
TEST(MenuMnemonics, EachItemGetsItsOwnLetterPreferringTheStartOfAWord) {
  EXPECT_EQ(labelsWithMnemonics({"File", "Edit", "View", "Help"}),
            (std::vector<std::string>{"_File", "_Edit", "_View", "_Help"}));
  // The predefined Quit of the same menu keeps its Q.
  EXPECT_EQ(labelsWithMnemonics({"New", "Open\u2026", "Save", "Save As\u2026", "Reload from disk",
                                 "Export as HTML\u2026", "Export as PDF\u2026", "Recent Files", "Quiet"},
                                "q"),
            (std::vector<std::string>{"_New", "_Open\u2026", "_Save", "Save _As\u2026", "_Reload from disk",
                                      "_Export as HTML\u2026", "Export as _PDF\u2026", "Recent _Files", "Q_uiet"}));
}

// An underscore marks the letter after it, so one that belongs to the text is doubled. In
// "my___plan.md" the first two are the text's own and the third marks p, because m is taken and y
// is reserved.
TEST(MenuMnemonics, UnderscoresOfTheTextStayTextAndATextWithNoFreeLetterHasNone) {
  EXPECT_EQ(labelsWithMnemonics({"my_notes.md", "my_plan.md", "mm", "_"}, "y"),
            (std::vector<std::string>{"_my__notes.md", "my___plan.md", "mm", "__"}));
  // The accented first letter is passed over, and n wins over the earlier t because it starts a
  // word.
  EXPECT_EQ(labelsWithMnemonics({"\xc3\x89t\xc3\xa9 notes"}), (std::vector<std::string>{"\xc3\x89t\xc3\xa9 _notes"}));
}

TEST(Accelerator, ReadsTheMenuForm) {
  struct Case {
    const char* text;
    const char* key;
    bool control, shift, alt;
  };
  // Letters come back in lower case and symbols by name. In "CmdOrCtrl++" the first plus separates
  // and the second is the key.
  const Case cases[] = {
      {"CmdOrCtrl+N", "n", true, false, false},      {"CmdOrCtrl+Shift+S", "s", true, true, false},
      {"CmdOrCtrl+Alt+R", "r", true, false, true},   {"F1", "F1", false, false, false},
      {"Ctrl+Tab", "Tab", true, false, false},       {"CmdOrCtrl++", "plus", true, false, false},
      {"CmdOrCtrl+=", "equal", true, false, false},  {"CmdOrCtrl+-", "minus", true, false, false},
      {"Shift+Enter", "Return", false, true, false}, {"CmdOrCtrl+0", "0", true, false, false},
  };
  for (const auto& c : cases) {
    auto parsed = parseAccelerator(c.text);
    // ASSERT ends the test here, so value() is not read from a failed parse.
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed.value().keyName, c.key) << c.text;
    EXPECT_EQ(parsed.value().control, c.control) << c.text;
    EXPECT_EQ(parsed.value().shift, c.shift) << c.text;
    EXPECT_EQ(parsed.value().alt, c.alt) << c.text;
  }
}

TEST(Accelerator, RejectsWhatNamesNoKey) {
  for (const char* text : {"", "CmdOrCtrl+", "Hyper+S", "CmdOrCtrl+Shift", "F99", "CmdOrCtrl+NotAKey"}) {
    EXPECT_FALSE(parseAccelerator(text).ok()) << text;
  }
}

TEST(MenuDescription, AcceptsTheMenuShapes) {
  // "enabled" and "accelerator" may be left out, and a submenu may be empty as long as "items" is
  // there.
  const auto menu = bridge::json::parse(R"([
    {"kind":"submenu","text":"File","enabled":true,"items":[
      {"kind":"item","id":"file-new","text":"New","accelerator":"CmdOrCtrl+N","enabled":true},
      {"kind":"predefined","item":"separator"},
      {"kind":"submenu","text":"Recent Files","items":[]},
      {"kind":"predefined","item":"quit"}]},
    {"kind":"submenu","text":"View","items":[
      {"kind":"check","id":"view-source","text":"Markdown source","checked":false,"enabled":false}]}
  ])");
  EXPECT_TRUE(validateMenuDescription(menu).ok());
}

TEST(MenuDescription, RejectsMalformedEntries) {
  const char* cases[] = {
      R"({"kind":"submenu"})",
      R"([{"kind":"submenu","text":"File"}])",
      R"([{"kind":"item","text":"New"}])",
      R"([{"kind":"check","id":"x","text":"X"}])",
      R"([{"kind":"predefined","item":"format"}])",
      R"([{"kind":"radio","id":"x","text":"X"}])",
      R"([{"text":"File","items":[]}])",
  };
  // Each text is well-formed JSON, so the refusal comes from the validator and not from the
  // parser.
  for (const char* text : cases) EXPECT_FALSE(validateMenuDescription(bridge::json::parse(text)).ok()) << text;
}

}  // namespace
}  // namespace vellux::shell

namespace vellux::shell {
namespace {

TEST(Accelerator, NamesKeysThePageReports) {
  struct Case {
    const char* code;
    const char* key;
    const char* name;
  };
  // The physical code decides when it is known: Digit1 stays "1" although Shift made the key "!".
  // Without a code the key itself is used, and a modifier or a dead key gives an empty name.
  const Case cases[] = {
      {"KeyS", "s", "s"},    {"KeyS", "S", "s"}, {"Digit1", "!", "1"},    {"F1", "F1", "F1"},
      {"Tab", "Tab", "Tab"}, {"", "s", "s"},     {"Minus", "_", "minus"}, {"ControlLeft", "Control", ""},
      {"", "Dead", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(keyNameForDomKey(c.code, c.key), c.name) << c.code << "/" << c.key;
}

}  // namespace
}  // namespace vellux::shell
