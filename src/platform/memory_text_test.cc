#include "platform/memory_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

TEST(MemoryText, ContentsCompareWholeWhateverTheOffsetsAndSizes) {
  const std::string big(200 * 1024 + 7, 'x');
  struct Case {
    const char* what;
    std::string first;
    std::string second;
    bool same;
  };
  const Case cases[] = {
      {"both empty", "", "", true},
      {"one empty", "", "a", false},
      {"the other empty", "a", "", false},
      {"equal", "if a\r\n", "if a\r\n", true},
      {"one byte apart", "if a\r\n", "if b\r\n", false},
      {"equal across several chunks", big, big, true},
      {"longer by one byte past a chunk", big, big + "y", false},
      {"shorter by one byte", big, big.substr(1), false},
      {"last byte differs", big + "a", big + "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFile first(c.first);
    MemoryFile second(c.second);
    // Offsets left anywhere do not matter.
    lseek(first.fd(), 3, SEEK_SET);
    bool same = !c.same;
    EXPECT_EQ(compare_contents(first.fd(), second.fd(), same).code, 0);
    EXPECT_EQ(same, c.same);
  }
}

TEST(MemoryText, CopyAllTakesTheRestFromTheOffset) {
  MemoryFile from("0123456789");
  MemoryFile to;
  ASSERT_EQ(lseek(from.fd(), 4, SEEK_SET), 4);
  EXPECT_EQ(copy_all(from.fd(), to.fd()).code, 0);
  EXPECT_EQ(to.contents(), "456789");
}

}  // namespace
}  // namespace marqueth
