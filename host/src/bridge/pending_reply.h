#pragma once
// The one answer a request owes the page. Answering spends it; one dropped unanswered (a command that
// threw, a worker that was stopped, a page that went away) answers with an error sentence itself, so
// every request is answered exactly once. It is answered and dropped on the main thread only.

#include "bridge/outcome.h"

#include <memory>
#include <string>

namespace vellux::bridge {

// The answer a request gets when nothing else answered it.
inline constexpr const char* kNoAnswer = "The command ended without an answer.";
// The answer instead of a value that cannot travel as JSON text.
inline constexpr const char* kAnswerNotUtf8 = "The command's answer is not valid UTF-8 and cannot be sent unchanged.";

// Carries the text of one answer back to whoever asked.
class AnswerChannel {
 public:
  virtual ~AnswerChannel() = default;
  virtual void deliver(const std::string& answerText) = 0;
};

// The text the page receives: {"ok":true,"value":…,"id":…} or {"ok":false,"error":"…","id":…}.
// A value that is not valid UTF-8 is refused rather than altered; an error sentence is only shown, so
// its stray bytes are replaced.
std::string answerText(const Outcome& outcome, const json& id);

// Move-only: the answer goes with the object.
class PendingReply {
 public:
  PendingReply(json id, std::unique_ptr<AnswerChannel> channel);
  PendingReply(PendingReply&& other) noexcept = default;
  // A reply still pending here is answered with kNoAnswer before it is replaced.
  PendingReply& operator=(PendingReply&& other) noexcept;
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply();

  // Sends the answer; afterwards the reply is spent and does nothing more.
  void answer(const Outcome& outcome) &&;
  // The text `answer` would send for `outcome`. It may be written on another thread while the reply
  // waits (a whole file's answer takes tens of milliseconds to write) and sent with `answerWritten`.
  std::string written(const Outcome& outcome) const { return answerText(outcome, id_); }
  // Sends a text from `written`; afterwards the reply is spent and does nothing more.
  void answerWritten(const std::string& text) &&;
  // Whether an answer is still owed.
  bool pending() const { return channel_ != nullptr; }

 private:
  void send(const Outcome& outcome);
  void sendText(const std::string& text);

  json id_;
  std::unique_ptr<AnswerChannel> channel_;
};

}  // namespace vellux::bridge
