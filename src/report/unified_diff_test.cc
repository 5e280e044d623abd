/*
 * Runs pairs of texts through write_unified_diff and compares the hunks with fixed expected texts.
 * The helper writes each diff through a TextWriter into a memory file, checks the two header lines
 * once for all cases and cuts them off, so that the table holds hunks only.
 */
#include "report/unified_diff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "textio/memory_file_for_tests.h"
#include "textio/text_writer.h"

namespace marqueth {
namespace {

// The diff's hunks, without its two header lines.
std::string hunks(const std::string& from, const std::string& to) {
  MemoryFile file;
  auto out = std::make_unique<TextWriter>();
  open_writer(*out, file.fd());
  // The expected texts have bare line feeds, and the case about carriage returns needs the line
  // ends passed on unchanged.
  set_line_end(*out, LINE_END_LF);
  write_unified_diff(from, to, "a.prg", "a.prg", *out);
  EXPECT_TRUE(flush_writer(*out));
  std::string diff = file.contents();
  // Equal texts produce no header either, and substr(20) would throw on an empty string.
  if (diff.empty()) return diff;
  // Each header line is 10 bytes with its line feed, so the first hunk starts at byte 20; the 4
  // bytes "@@ -" bring the comparison to 24.
  EXPECT_EQ(diff.compare(0, 24, "--- a.prg\n+++ a.prg\n@@ -"), 0) << diff;
  return diff.substr(20);
}

const char* const TEN = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";

// The expected texts are what GNU diff -u prints for the same pair.
TEST(UnifiedDiff, HunksAsDiffPrintsThem) {
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    std::string expected;
  };
  const Case cases[] = {
      {"equal texts give nothing", TEN, TEN, ""},
      {"three lines of context", TEN, "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
      {"changes seven lines apart are two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
       "1\n2\nX\n4\n5\n6\n7\n8\n9\n10\nY\n12\n",
       "@@ -1,6 +1,6 @@\n 1\n 2\n-3\n+X\n 4\n 5\n 6\n"
       "@@ -8,5 +8,5 @@\n 8\n 9\n 10\n-11\n+Y\n 12\n"},
      {"changes six lines apart are one hunk", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
       "1\n2\nX\n4\n5\n6\n7\n8\n9\nY\n11\n",
       "@@ -1,11 +1,11 @@\n 1\n 2\n-3\n+X\n 4\n 5\n 6\n 7\n 8\n 9\n-10\n+Y\n 11\n"},
      {"removed lines before added ones", "a\nb\nc\n", "x\ny\nc\nz\n",
       "@@ -1,3 +1,4 @@\n-a\n-b\n+x\n+y\n c\n+z\n"},
      {"into an empty text", "", "a\n", "@@ -0,0 +1 @@\n+a\n"},
      {"to an empty text", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
      {"a last line without a line feed", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"carriage returns are part of the line", "IF A\r\nX\r\nENDIF\r\n",
       "IF A\r\n   X\r\nENDIF\r\n", "@@ -1,3 +1,3 @@\n IF A\r\n-X\r\n+   X\r\n ENDIF\r\n"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since all of them share the one EXPECT_EQ below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hunks(c.from, c.to), c.expected);
  }
}

}  // namespace
}  // namespace marqueth
