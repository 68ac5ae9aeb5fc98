/*
 * Turns the page's JSON menu description into a GTK menu bar at the top of the window's box and
 * routes activations to the callbacks in actions_. install validates the description, drops the
 * previous bar and accelerator group, then labels and builds the top-level entries; submenus
 * recurse through buildMenu and buildEntry with the same group. The builders read fields such as
 * kind and id without checking for them, so validation has to come first. Signal handlers hold
 * pointers to actions_, so the MenuBar must stay alive while its items can still fire.
 */
#include "shell/menu_bar.h"

#include "shell/pure/accelerator.h"
#include "shell/pure/menu_description.h"
#include "shell/pure/menu_mnemonics.h"

#include <webkit2/webkit2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vellux::shell {
namespace {

using bridge::json;

// The id is copied because an item can fire long after the description passed to install is gone;
// actions points at the MenuBar's own member, not at a copy.
struct Activation {
  MenuActions* actions;
  std::string id;
};

// The signal's closure owns its activation and frees it with itself.
void freeActivation(gpointer data, GClosure*) { std::unique_ptr<Activation>(static_cast<Activation*>(data)); }

void onActivate(GtkMenuItem*, gpointer data) {
  auto* activation = static_cast<Activation*>(data);
  if (activation->actions->activated) activation->actions->activated(activation->id);
}

// "CmdOrCtrl+Shift+S" parses to the key name "s" with control and shift set, which registers the
// keyval for s under GDK_CONTROL_MASK | GDK_SHIFT_MASK. A missing, non-text or unusable
// accelerator is skipped without failing the menu.
void addAccelerator(GtkWidget* item, const json& entry, GtkAccelGroup* accelerators) {
  if (!entry.contains("accelerator") || !entry["accelerator"].is_string()) return;
  auto parsed = parseAccelerator(entry["accelerator"].get<std::string>());
  if (!parsed) return;  // an accelerator GTK cannot express leaves the item without one
  const guint key = gdk_keyval_from_name(parsed.value().keyName.c_str());
  if (key == GDK_KEY_VoidSymbol || key == 0) return;
  int modifiers = 0;
  if (parsed.value().control) modifiers |= GDK_CONTROL_MASK;
  if (parsed.value().shift) modifiers |= GDK_SHIFT_MASK;
  if (parsed.value().alt) modifiers |= GDK_MOD1_MASK;
  if (parsed.value().super) modifiers |= GDK_SUPER_MASK;
  gtk_widget_add_accelerator(item, "activate", accelerators, key, static_cast<GdkModifierType>(modifiers),
                             GTK_ACCEL_VISIBLE);
}

// Only an explicit false disables an entry; a missing field, null or another value leaves it
// enabled.
bool isEnabled(const json& entry) { return !entry.contains("enabled") || entry["enabled"] != false; }

bool isPredefined(const json& entry) { return entry["kind"] == "predefined"; }

// The letters the predefined items of a menu mark in their labels below.
std::string predefinedMnemonics(const json& entries) {
  std::string taken;
  for (const auto& entry : entries) {
    if (!isPredefined(entry)) continue;
    const std::string which = entry["item"].get<std::string>();
    // These letters must match the underscores in buildEntry's predefined labels: "Cu_t" gives t,
    // not c. Cut followed by copy gives "tc"; a separator adds nothing.
    if (which == "quit") taken += 'q';
    if (which == "cut") taken += 't';
    if (which == "copy") taken += 'c';
    if (which == "paste") taken += 'p';
    if (which == "selectAll") taken += 'a';
  }
  return taken;
}

// One label per entry of a menu: the mnemonic labels of the entries with a text, empty for the others.
std::vector<std::string> menuLabels(const json& entries) {
  std::vector<std::string> texts;
  for (const auto& entry : entries) {
    if (!isPredefined(entry)) texts.push_back(entry["text"].get<std::string>());
  }
  auto labels = labelsWithMnemonics(texts, predefinedMnemonics(entries));
  std::vector<std::string> perEntry;
  // labels holds nothing for predefined entries, so next advances only past entries with a text.
  // For Open, separator, Close the two labels go to positions 0 and 2 and position 1 stays empty,
  // which keeps the result aligned with entries.
  std::size_t next = 0;
  for (const auto& entry : entries) perEntry.push_back(isPredefined(entry) ? std::string() : std::move(labels[next++]));
  return perEntry;
}

}  // namespace

MenuBar::MenuBar(GtkWindow* window, GtkBox* box, MenuActions actions)
    : window_(window), box_(box), actions_(std::move(actions)) {}

// Mnemonics are worked out per menu level, since menuLabels sees only these entries. Nested menus
// share one accelerator group, so their shortcuts all work from the window.
GtkWidget* MenuBar::buildMenu(const json& entries, GtkAccelGroup* accelerators) {
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(menu), accelerators);
  const auto labels = menuLabels(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), buildEntry(entries[i], labels[i], accelerators));
  }
  return menu;
}

GtkWidget* MenuBar::buildEntry(const json& entry, const std::string& label, GtkAccelGroup* accelerators) {
  const std::string kind = entry["kind"].get<std::string>();
  GtkWidget* item = nullptr;
  if (kind == "predefined") {
    const std::string which = entry["item"].get<std::string>();
    if (which == "separator") return gtk_separator_menu_item_new();
    struct Predefined {
      const char* label;
      guint key;
      const char* command;
    };
    // The last branch serves selectAll and takes whatever the earlier comparisons did not match. A
    // null command marks quit, which goes to the quit callback instead of running an editing
    // command.
    const Predefined predefined = which == "quit"   ? Predefined{"_Quit", GDK_KEY_q, nullptr}
                                  : which == "cut"  ? Predefined{"Cu_t", GDK_KEY_x, WEBKIT_EDITING_COMMAND_CUT}
                                  : which == "copy" ? Predefined{"_Copy", GDK_KEY_c, WEBKIT_EDITING_COMMAND_COPY}
                                  : which == "paste"
                                      ? Predefined{"_Paste", GDK_KEY_v, WEBKIT_EDITING_COMMAND_PASTE}
                                      : Predefined{"Select _All", GDK_KEY_a, WEBKIT_EDITING_COMMAND_SELECT_ALL};
    item = gtk_menu_item_new_with_mnemonic(predefined.label);
    if (predefined.command == nullptr) {
      gtk_widget_add_accelerator(item, "activate", accelerators, predefined.key, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
    } else {
      // The web view already cuts, copies, pastes and selects on these keys; the menu only shows them,
      // or a paste would happen twice.
      gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), predefined.key, GDK_CONTROL_MASK);
    }
    if (predefined.command == nullptr) {
      g_signal_connect_swapped(item, "activate", G_CALLBACK(+[](MenuActions* actions) {
                                 if (actions->quit) actions->quit();
                               }),
                               &actions_);
    } else {
      // The command is a string literal from WebKit's headers, so the item can store the bare
      // pointer with no destroy function.
      g_object_set_data(G_OBJECT(item), "vellux-command", const_cast<char*>(predefined.command));
      g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* self, MenuActions* actions) {
                         const auto* command =
                             static_cast<const char*>(g_object_get_data(G_OBJECT(self), "vellux-command"));
                         if (actions->edit) actions->edit(command);
                       }),
                       &actions_);
    }
    return item;
  }

  if (kind == "submenu") {
    item = gtk_menu_item_new_with_mnemonic(label.c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), buildMenu(entry["items"], accelerators));
  } else {
    if (kind == "check") {
      item = gtk_check_menu_item_new_with_mnemonic(label.c_str());
      // Set before the handler is connected: changing the active state emits "activate", which
      // would otherwise report a choice the user never made.
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry["checked"].get<bool>());
    } else {
      item = gtk_menu_item_new_with_mnemonic(label.c_str());
    }
    addAccelerator(item, entry, accelerators);
    auto activation = std::make_unique<Activation>(Activation{&actions_, entry["id"].get<std::string>()});
    g_signal_connect_data(item, "activate", G_CALLBACK(onActivate), activation.release(), freeActivation,
                          GConnectFlags{});
  }
  // Predefined items have returned by now, so enabled applies to submenus, check items and plain
  // items.
  gtk_widget_set_sensitive(item, isEnabled(entry));
  return item;
}

Status MenuBar::install(const json& description) {
  if (auto status = validateMenuDescription(description); !status) return status;

  // The old bar goes first, then its accelerators, or GObject warns about a group still in use.
  if (bar_ != nullptr) {
    gtk_widget_destroy(bar_);
    bar_ = nullptr;
  }
  if (accelerators_) gtk_window_remove_accel_group(window_, accelerators_.get());
  // A fresh group per install, so the shortcuts of the previous menu stop working.
  accelerators_.reset(gtk_accel_group_new());
  gtk_window_add_accel_group(window_, accelerators_.get());

  bar_ = gtk_menu_bar_new();
  const auto labels = menuLabels(description);
  for (std::size_t i = 0; i < description.size(); ++i) {
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_), buildEntry(description[i], labels[i], accelerators_.get()));
  }
  gtk_box_pack_start(box_, bar_, FALSE, FALSE, 0);
  // Packing puts the bar after the box's existing children; moving it to position 0 places it
  // above them.
  gtk_box_reorder_child(box_, bar_, 0);
  gtk_widget_show_all(bar_);
  return success();
}

}  // namespace vellux::shell
