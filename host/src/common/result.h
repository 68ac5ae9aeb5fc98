#pragma once
// A value or an error sentence. Host code returns failures as values; nothing throws across the bridge.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vellux {

template <typename T>
class Result;

// A failure: one sentence the user may be shown.
struct [[nodiscard]] Error {
  std::string message;

  // A failure becomes a result of any kind; only values need to be wrapped by name, so a sentence
  // can never be returned where a value was meant.
  template <typename T>
  operator Result<T>() const& {  // NOLINT(google-explicit-constructor): a failure is never mistaken for a value
    return Result<T>(*this);
  }
  template <typename T>
  operator Result<T>() && {  // NOLINT(google-explicit-constructor)
    return Result<T>(std::move(*this));
  }
};

// A value of type T, or the Error that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  explicit Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  explicit Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

// For operations that produce nothing but may fail.
struct Unit {};
using Status = Result<Unit>;

// The result of an operation that worked and produced nothing.
inline Status success() { return Status(Unit{}); }

// The result holding `value`; its type is the value's own, so the caller's declared type must match.
template <typename T>
Result<std::decay_t<T>> success(T&& value) {
  return Result<std::decay_t<T>>(std::forward<T>(value));
}

// The failure with `message`.
inline Error failure(std::string message) { return Error{std::move(message)}; }

}  // namespace vellux
