/*
 * Checks that copying starts at the source's current offset, not at its beginning.
 */
#include "platform/memory_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

TEST(MemoryText, CopyAllTakesTheRestFromTheOffset) {
  MemoryFile from("0123456789");
  MemoryFile to;
  // Offset 4 skips "0123", so six bytes remain.
  ASSERT_EQ(lseek(from.fd(), 4, SEEK_SET), 4);
  EXPECT_EQ(copy_all(from.fd(), to.fd()).code, 0);
  EXPECT_EQ(to.contents(), "456789");
}

}  // namespace
}  // namespace marqueth
