#include "platform/fault_seam.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fault_seam_for_tests.h"
#include "platform/memory_file_for_tests.h"
#include "platform/platform.h"

namespace marqueth {
namespace {

// The plan fails the one call it names, of the one operation, and lets
// every other call through to the system.
TEST(FaultSeam, OnlyTheNthCallOfTheOperationFails) {
  MemoryFile file("abcdef");
  char byte = 0;
  FailingSystem failing(Operation::READ, 2, EIO);
  EXPECT_EQ(write_all_at(file.fd(), "g", 1, 6).code, 0);  // another operation: not counted
  Transfer first = read_at(file.fd(), &byte, 1, 0);
  EXPECT_EQ(first.bytes, 1u);
  EXPECT_EQ(first.error.code, 0);
  EXPECT_FALSE(failing.fired());
  Transfer second = read_some(file.fd(), &byte, 1);
  EXPECT_TRUE(failing.fired());
  EXPECT_EQ(second.bytes, 0u);
  EXPECT_EQ(second.error.operation, Operation::READ);
  EXPECT_EQ(second.error.code, EIO);
  Transfer third = read_at(file.fd(), &byte, 1, 1);
  EXPECT_EQ(third.bytes, 1u);
  EXPECT_EQ(byte, 'b');
  EXPECT_EQ(failing.calls(), 3);
}

TEST(FaultSeam, WithoutAPlanEveryCallGoesToTheSystem) {
  EXPECT_EQ(fault_plan.load(), nullptr);
  { FailingSystem failing(Operation::WRITE, 1, ENOSPC); }
  EXPECT_EQ(fault_plan.load(), nullptr) << "the plan goes with its FailingSystem";
  MemoryFile file;
  EXPECT_EQ(write_all(file.fd(), "x", 1).code, 0);
  EXPECT_EQ(file.contents(), "x");
}

}  // namespace
}  // namespace marqueth
