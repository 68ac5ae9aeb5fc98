// The page's request texts on arbitrary bytes: taking them apart never crashes (however deep they nest),
// and a request whose text is malformed after its id still gets an answer that carries that id.

#include "bridge/pending_reply.h"
#include "bridge/request.h"

#include <cstdint>
#include <string>

namespace {

using vellux::bridge::json;
using vellux::bridge::Outcome;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

// The answer to `text` as the page would receive it; it must always be JSON text the page can read.
json answerTo(const std::string& text) {
  const auto request = vellux::bridge::parseRequest(text);
  const json id = request ? request.value().id : vellux::bridge::readRequestId(text);
  const Outcome outcome = request ? Outcome::null() : Outcome::error(request.error());
  return json::parse(vellux::bridge::answerText(outcome, id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)answerTo(text);

  // The page writes the id first; whatever follows it, a request that cannot be read answers with it.
  const std::string afterId = R"({"id":4242,)" + text;
  const json answer = answerTo(afterId);
  if (!vellux::bridge::parseRequest(afterId).ok()) require(answer["id"] == 4242);
  return 0;
}
