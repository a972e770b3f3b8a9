#pragma once
// The one way the host reports failure: a fallible function returns
// Result<T>, which holds either its value or an Error (a kind and a message).
// Exceptions appear only where a library throws them and are caught at the
// boundary that called the library.
//
// tl::expected (Debian's libexpected-dev) is the C++17 original of C++23's
// std::expected, which g++ 12 lacks: same interface (value(), error(),
// and_then, map, or_else), so moving to std::expected later is a rename.

#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace gavelry {

enum class ErrorKind {
  InvalidArgument,  // the caller's input is wrong: a bad option, a bad field
  NotFound,         // the thing asked for does not exist
  Conflict,         // the request is well-formed but the current state forbids it
  Unavailable,      // a resource (the database, a thread) cannot be had just now
  StorageFull,      // the disk that holds the store has no room for the write
  StorageUnusable,  // the store's file cannot be read or written: read-only, moved, removed, failing
  Unsupported,      // the data is from a newer program or of an unknown kind
  System,           // an operating-system or library call failed
  Internal,         // a broken invariant: a bug, not the user's fault
};

std::string_view to_string(ErrorKind kind);

// One offending input field, by its name as the caller spelled it ("title",
// "startingPrice", "/items/2/amount").
struct FieldError {
  std::string field;
  std::string message;
  bool operator==(const FieldError&) const = default;
};

struct Error {
  ErrorKind kind = ErrorKind::Internal;
  std::string message;             // one line, no trailing newline
  std::vector<FieldError> fields;  // every offending field, when the input was at fault
  std::string code = {};           // the database's own code ("sqlite 13", "sqlstate 53100"), for the log

  bool operator==(const Error&) const = default;
};

// tl::expected with one addition: an unread Result is a compiler warning
// (and an error in our builds), since a failure dropped on the floor is a bug.
// [[nodiscard]] on an alias template would be ignored, so this is a thin class.
template <class T>
class [[nodiscard]] Result : public tl::expected<T, Error> {
  using Base = tl::expected<T, Error>;

 public:
  using Base::Base;
  Result() = default;
  // What tl::expected's own map and map_error give back.
  Result(Base other) : Base(std::move(other)) {}  // NOLINT(google-explicit-constructor)

  // tl::expected's and_then insists on a function that returns a
  // tl::expected; this one takes ours, which return a Result.
  template <class F>
  auto and_then(F&& f) && {
    return chain(std::move(*this), std::forward<F>(f));
  }
  template <class F>
  auto and_then(F&& f) const& {
    return chain(*this, std::forward<F>(f));
  }

 private:
  template <class Self, class F>
  static auto chain(Self&& self, F&& f) {
    if constexpr (std::is_void_v<T>) {
      using Next = std::remove_cvref_t<std::invoke_result_t<F>>;
      if (!self) return Next(tl::unexpect, std::forward<Self>(self).error());
      return Next(std::invoke(std::forward<F>(f)));
    } else {
      using Next = std::remove_cvref_t<std::invoke_result_t<F, decltype(*std::forward<Self>(self))>>;
      if (!self) return Next(tl::unexpect, std::forward<Self>(self).error());
      return Next(std::invoke(std::forward<F>(f), *std::forward<Self>(self)));
    }
  }
};

// A failed result: `return fail(ErrorKind::NotFound, "no lot 42");`
inline tl::unexpected<Error> fail(ErrorKind kind, std::string message, std::vector<FieldError> fields = {}) {
  return tl::unexpected<Error>(Error{kind, std::move(message), std::move(fields)});
}
inline tl::unexpected<Error> fail(Error error) { return tl::unexpected<Error>(std::move(error)); }

inline std::string_view to_string(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InvalidArgument: return "invalid argument";
    case ErrorKind::NotFound: return "not found";
    case ErrorKind::Conflict: return "conflict";
    case ErrorKind::Unavailable: return "unavailable";
    case ErrorKind::StorageFull: return "storage full";
    case ErrorKind::StorageUnusable: return "storage unusable";
    case ErrorKind::Unsupported: return "unsupported";
    case ErrorKind::System: return "system error";
    case ErrorKind::Internal: return "internal error";
  }
  return "error";
}

}  // namespace gavelry
