#pragma once
// Where the page's request texts come in. A text is taken apart on a worker, since a large save's
// content takes the parser a while; the requests are then dispatched on the main thread in the order
// their texts arrived, so the page's operations keep their order.

#include "bridge/dispatcher.h"
#include "bridge/pending_reply.h"

#include <memory>
#include <string>

namespace vellux::bridge {

// Lives on the main thread and is used there only. Requests still waiting when it goes are answered
// with kNoAnswer.
class RequestIntake {
 public:
  explicit RequestIntake(const Dispatcher& dispatcher);
  ~RequestIntake();
  RequestIntake(const RequestIntake&) = delete;
  RequestIntake& operator=(const RequestIntake&) = delete;

  // Takes `text` apart off the main thread and dispatches it after every request that came before it.
  // `channel` gets exactly one answer, carrying the request's id whenever it can be read (readRequestId),
  // also when the text is not a valid request.
  void receive(std::string text, std::unique_ptr<AnswerChannel> channel);

 private:
  struct Queue;
  std::shared_ptr<Queue> queue_;
};

}  // namespace vellux::bridge
