#pragma once
// Runs commands on GLib's worker threads and answers on the main loop.

#include "bridge/dispatcher.h"

namespace vellux::shell {

class GlibTaskRunner final : public bridge::TaskRunner {
 public:
  void run(bridge::RunsOn where, std::function<bridge::Outcome()> work, bridge::Reply done) override;
};

}  // namespace vellux::shell
