/*
 * Checks that a Status is either a success without a reason or a failure that has one, and that a
 * Result holds either a value or such a failure.
 */
#include "records/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace norbix::records {
namespace {

TEST(StatusTest, DefaultIsSuccessWithoutReason) {
  const Status s;
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(s.reason(), "");
}

TEST(StatusTest, FailureKeepsItsReason) {
  const Status s = Status::failure("cannot write f1.dat: No space left on device");
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.reason(), "cannot write f1.dat: No space left on device");
}

// An empty reason is replaced by "failed", so a caller that prints the reason of a failure does
// not print a blank.
TEST(StatusTest, FailureWithoutReasonStillFails) {
  const Status s = Status::failure("");
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.reason(), "failed");
}

TEST(ResultTest, ValueComesBack) {
  Result<std::string> r = std::string("fty.dat");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.status().ok());
  EXPECT_EQ(r.value(), "fty.dat");
  EXPECT_EQ(r->size(), 7u);
  // value() refers to the string inside the Result, so the change is seen by the next call.
  r.value() += "~";
  EXPECT_EQ(r.value(), "fty.dat~");
}

TEST(ResultTest, FailureHasNoValue) {
  const Result<int> r = Status::failure("--months is 1 to 24, not '30'");
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.status().ok());
  EXPECT_EQ(r.reason(), "--months is 1 to 24, not '30'");
  EXPECT_THROW(static_cast<void>(r.value()), std::bad_optional_access);
}

TEST(ResultTest, AnOkStatusIsNoValue) {
  // A success without a value would be a value that is not there: it is
  // kept as a failure rather than read as a value.
  const Result<int> r = Status();
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.reason(), "failed");
}

TEST(ResultTest, MoveOnlyValueMovesOut) {
  Result<std::unique_ptr<int>> r = std::make_unique<int>(42);
  ASSERT_TRUE(r.ok());
  // A unique_ptr cannot be copied, so this line compiles only if value() on an rvalue hands the
  // value out by moving it.
  const std::unique_ptr<int> taken = std::move(r).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 42);
}

}  // namespace
}  // namespace norbix::records
