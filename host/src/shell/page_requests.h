#pragma once
// The window's and the menu's operations the page may request besides the commands: "window|set_title",
// "window|destroy", "window|toggle_maximize", "window|query", "window|listen_close_requests",
// "window|unhandled_key" and "menu|set_application_menu".

#include "bridge/command_table.h"

namespace vellux::shell {

class MainWindow;

// Adds the operations to `table`, each run on the main thread and acting on `window`. The window must
// outlive every request the table serves.
void addPageRequests(bridge::CommandTable& table, MainWindow& window);

}  // namespace vellux::shell
