#include "bridge/request.h"

namespace vellux::bridge {
namespace {

// The position after the white space at `at`.
size_t skipSpace(std::string_view text, size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

// The position after the string that opens at `at` (a quotation mark); escapes are skipped, not checked.
size_t skipString(std::string_view text, size_t at) {
  for (++at; at < text.size(); ++at) {
    if (text[at] == '\\') ++at;
    else if (text[at] == '"') return at + 1;
  }
  return text.size();
}

// The position after the value that starts at `at`: a string, or everything up to the comma or brace
// that ends it at this level, nested arrays and objects included.
size_t skipValue(std::string_view text, size_t at) {
  size_t depth = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = skipString(text, at);
      if (depth == 0) return at;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}' || c == ',') {
      if (depth == 0) return at;
      if (c != ',') --depth;
    }
    ++at;
  }
  return at;
}

}  // namespace

Result<Request> parseRequest(std::string_view text) {
  bool tooDeep = false;
  // Whatever opens deeper than allowed is dropped unbuilt; the parser itself keeps its own stack.
  const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kDeepestNesting) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  json request = json::parse(text, limitDepth, false);
  if (tooDeep) return failure(kNestedTooDeeply);
  if (request.is_discarded() || !request.is_object()) return failure(kNotARequest);
  const auto command = request.find("cmd");
  if (command == request.end() || !command->is_string()) return failure(kNotARequest);
  const auto args = request.find("args");
  return success(Request{request.value("id", json(nullptr)), command->get<std::string>(),
                         args != request.end() ? std::move(*args) : json::object()});
}

json readRequestId(std::string_view text) {
  size_t at = skipSpace(text, 0);
  if (at == text.size() || text[at] != '{') return nullptr;
  at = skipSpace(text, at + 1);
  while (at < text.size() && text[at] == '"') {
    const size_t keyEnd = skipString(text, at);
    const bool isId = text.substr(at, keyEnd - at) == "\"id\"";
    at = skipSpace(text, keyEnd);
    if (at == text.size() || text[at] != ':') return nullptr;
    at = skipSpace(text, at + 1);
    const size_t valueEnd = skipValue(text, at);
    if (isId) {
      json id = json::parse(text.substr(at, valueEnd - at), nullptr, false);
      if (id.is_discarded() || id.is_structured()) return nullptr;
      return id;
    }
    at = skipSpace(text, valueEnd);
    if (at == text.size() || text[at] != ',') return nullptr;
    at = skipSpace(text, at + 1);
  }
  return nullptr;
}

}  // namespace vellux::bridge
