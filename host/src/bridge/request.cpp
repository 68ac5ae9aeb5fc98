#include "bridge/request.h"

namespace vellux::bridge {

Result<Request> parseRequest(std::string_view text) {
  json request = json::parse(text, nullptr, false);
  if (request.is_discarded() || !request.is_object()) return failure(kNotARequest);
  const auto command = request.find("cmd");
  if (command == request.end() || !command->is_string()) return failure(kNotARequest);
  return success(
      Request{request.value("id", json(nullptr)), command->get<std::string>(), request.value("args", json::object())});
}

}  // namespace vellux::bridge
