// How a step that can fail says so, for the records functions and the tool
// alike: a Status is success, or a failure with its reason; a Result<T> is a
// value, or the failure that left none.  Both are [[nodiscard]], so a
// failure cannot be dropped without a word.
//
// The reason is a sentence (or the part of one a caller puts after its own
// words: "cannot write f1.dat: No space left on device"), without the final
// full stop, for the person reading it.  Where a caller must decide by the
// kind of failure and not only tell it, a typed enum result is still the
// form (records' FileResult, LockResult): a Status is for failures that
// are only told.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace norbix::records {

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  // A failure; `reason` must not be empty (an empty one is given as
  // "failed", so that a failure never reads as success).
  static Status failure(std::string reason) {
    Status s;
    s.failed_ = true;
    s.reason_ = reason.empty() ? "failed" : std::move(reason);
    return s;
  }

  bool ok() const { return !failed_; }
  // Why it failed; empty on success.
  const std::string& reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

// A value, or the failure that gave none.  value() on a failure throws
// std::bad_optional_access: a caller looks at ok() first.
template <typename T>
class [[nodiscard]] Result {
 public:
  // Both converting on purpose, so that a function returns its value or
  // its failure as it is.  `failure` must not be ok(); an ok one is taken
  // as a failure without a reason ("failed"), since there is no value to go
  // with it.
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : status_(failure.ok() ? Status::failure("") : std::move(failure)) {}

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  const std::string& reason() const { return status_.reason(); }

  T& value() & { return value_.value(); }
  const T& value() const& { return value_.value(); }
  T&& value() && { return std::move(value_.value()); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace norbix::records
