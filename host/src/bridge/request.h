#pragma once
// One request from the page as the relay sends it: {"id": …, "cmd": "name", "args": {…}}.

#include "bridge/outcome.h"
#include "common/result.h"

#include <string>
#include <string_view>

namespace vellux::bridge {

inline constexpr const char* kNotARequest = "The request is not a valid command request.";

// How deeply arrays and objects may nest in a request. The page's deepest (the menu's description) is a
// few levels; far deeper text only comes from a hostile page, and would exhaust the stack of whatever
// walks it.
inline constexpr int kDeepestNesting = 256;
inline constexpr const char* kNestedTooDeeply =
    "The request is not a valid command request: its arrays and objects nest more than 256 levels deep.";

// A request taken apart: the id its answer carries back, the command's name and its argument record.
struct Request {
  json id;
  std::string command;
  json args;
};

// The request in `text`, or kNotARequest when it is not JSON or names no command, or kNestedTooDeeply.
// A missing id is null and missing arguments are an empty record.
Result<Request> parseRequest(std::string_view text);

// The id of the request in `text`, read even when the rest of the text is malformed, so that the answer
// to a request that cannot be read still reaches whoever waits for it: the value of the first "id" key
// of the outermost object, when it is a number, a string, true, false or null written correctly.
// Null when there is none.
json readRequestId(std::string_view text);

}  // namespace vellux::bridge
