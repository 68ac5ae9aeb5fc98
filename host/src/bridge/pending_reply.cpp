/*
 * Writes an outcome as JSON text and hands it to the channel, whose presence marks an answer still
 * owed; every send goes through sendText, which empties it.
 */
#include "bridge/pending_reply.h"

#include <utility>

namespace vellux::bridge {

std::string answerText(const Outcome& outcome, const json& id) {
  json answer = outcome.toReply();
  answer["id"] = id;
  try {
    // This strict dump throws type_error on a string that is not valid UTF-8.
    return answer.dump();
  } catch (const json::type_error&) {
    if (!outcome.ok()) return answer.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  json refused = Outcome::error(kAnswerNotUtf8).toReply();
  refused["id"] = id;
  // The id may itself hold the bad bytes, so a strict dump could throw again.
  return refused.dump(-1, ' ', false, json::error_handler_t::replace);
}

PendingReply::PendingReply(json id, std::unique_ptr<AnswerChannel> channel)
    : id_(std::move(id)), channel_(std::move(channel)) {}

PendingReply& PendingReply::operator=(PendingReply&& other) noexcept {
  if (this != &other) {
    // Comes before the moves because send writes the old id to the old channel.
    if (pending()) send(Outcome::error(kNoAnswer));
    id_ = std::move(other.id_);
    channel_ = std::move(other.channel_);
  }
  return *this;
}

PendingReply::~PendingReply() {
  // A moved-from reply has a null channel and stays silent.
  if (pending()) send(Outcome::error(kNoAnswer));
}

void PendingReply::answer(const Outcome& outcome) && {
  if (pending()) send(outcome);
}

void PendingReply::answerWritten(const std::string& text) && {
  if (pending()) sendText(text);
}

void PendingReply::send(const Outcome& outcome) { sendText(answerText(outcome, id_)); }

void PendingReply::sendText(const std::string& text) {
  // The channel is let go before it is used, so an answer can never be sent twice, even from a
  // channel that fails part-way.
  const std::unique_ptr<AnswerChannel> channel = std::move(channel_);
  channel->deliver(text);
}

}  // namespace vellux::bridge
