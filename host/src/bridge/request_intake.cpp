#include "bridge/request_intake.h"

#include "bridge/request.h"

#include <cstdint>
#include <map>
#include <utility>

namespace vellux::bridge {
namespace {

// A text taken apart: the request, or why it is none, with the id either way.
struct ReadText {
  json id;
  Result<Request> request;
};

ReadText readText(const std::string& text) {
  try {
    Result<Request> request = parseRequest(text);
    json id = request ? request.value().id : readRequestId(text);
    return ReadText{std::move(id), std::move(request)};
  } catch (...) {
    // Out of memory, say: the request still gets its answer, and the ones after it their turn.
    return ReadText{nullptr, failure(kNotARequest)};
  }
}

}  // namespace

// The state the workers' main-thread steps come back to; it outlives the intake only until they do.
struct RequestIntake::Queue {
  const Dispatcher& dispatcher;
  bool closed = false;
  uint64_t nextTicket = 0;
  uint64_t nextToDispatch = 0;
  std::map<uint64_t, std::unique_ptr<AnswerChannel>> waiting;  // by ticket, until read
  std::map<uint64_t, ReadText> read;                           // by ticket, until their turn

  explicit Queue(const Dispatcher& d) : dispatcher(d) {}

  // Dispatches every read request whose turn has come, in the order they arrived.
  void dispatchReady() {
    while (!closed) {
      auto next = read.find(nextToDispatch);
      if (next == read.end()) return;
      ReadText done = std::move(next->second);
      read.erase(next);
      PendingReply reply(std::move(done.id), std::move(waiting.at(nextToDispatch)));
      waiting.erase(nextToDispatch);
      ++nextToDispatch;
      if (!done.request) {
        std::move(reply).answer(Outcome::error(done.request.error()));
        continue;
      }
      Request& request = done.request.value();
      // A window operation may end the intake (the window going away): then nothing more is dispatched.
      dispatcher.dispatch(request.command, std::move(request.args), std::move(reply));
    }
  }
};

RequestIntake::RequestIntake(const Dispatcher& dispatcher) : queue_(std::make_shared<Queue>(dispatcher)) {}

RequestIntake::~RequestIntake() {
  queue_->closed = true;
  for (auto& [ticket, channel] : queue_->waiting) {
    PendingReply(nullptr, std::move(channel)).answer(Outcome::error(kNoAnswer));
  }
  queue_->waiting.clear();
}

void RequestIntake::receive(std::string text, std::unique_ptr<AnswerChannel> channel) {
  const uint64_t ticket = queue_->nextTicket++;
  queue_->waiting.emplace(ticket, std::move(channel));
  const std::weak_ptr<Queue> queue = queue_;
  // Shared, so the copyable work holds it without copying the text; freed with the work on the main thread.
  auto shared = std::make_shared<std::string>(std::move(text));
  queue_->dispatcher.runner().runThenOnMain([shared, queue, ticket]() -> TaskRunner::MainThreadStep {
    auto done = std::make_shared<ReadText>(readText(*shared));
    return [queue, ticket, done] {
      const std::shared_ptr<Queue> alive = queue.lock();
      if (!alive || alive->closed) return;
      alive->read.emplace(ticket, std::move(*done));
      alive->dispatchReady();
    };
  });
}

}  // namespace vellux::bridge
