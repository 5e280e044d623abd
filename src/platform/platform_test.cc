/*
 * Checks the platform layer against in-memory files and the process's own time zone: reads at an
 * offset, rewinding, zone offsets and error texts. The time-zone test changes TZ for the whole
 * process, so it sets the variable again at its end.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/memory_file_for_tests.h"

namespace marqueth {
namespace {

void set_time_zone(const char* zone) {
#ifdef _WIN32
  std::string setting = std::string("TZ=") + zone;
  _putenv(setting.c_str());
  _tzset();
#else
  setenv("TZ", zone, 1);
  // localtime_r need not look at TZ again by itself, so the new zone is loaded here.
  tzset();
#endif
}

TEST(Platform, ReadAtReadsFromTheOffsetToTheEnd) {
  MemoryFile file("0123456789");
  char buffer[16] = {};
  EXPECT_EQ(read_at(file.fd(), buffer, sizeof buffer, 4).bytes, 6u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(read_at(file.fd(), buffer, sizeof buffer, 10).bytes, 0u);
  EXPECT_EQ(read_at(file.fd(), buffer, sizeof buffer, 50).bytes, 0u);
}

TEST(Platform, RewindGoesBackToTheStart) {
  MemoryFile file("abc");
  char byte = 0;
  // This moves the offset to 1; without the rewind the second read would give 'b'.
  ASSERT_EQ(read(file.fd(), &byte, 1), 1);
  EXPECT_EQ(rewind_file(file.fd()).code, 0);
  ASSERT_EQ(read(file.fd(), &byte, 1), 1);
  EXPECT_EQ(byte, 'a');
}

TEST(Platform, LocalTimeGivesTheZoneAsAnOffset) {
  const char* saved = std::getenv("TZ");
  std::string kept = saved != nullptr ? saved : "";
  struct Case {
    const char* zone;
    int hour;
    int minute;
    const char* offset;
  };
  // A TZ string counts hours west of UTC as positive: EST5 puts second 0 at 19:00 the day before,
  // offset -0500.
  const Case cases[] = {
      {"UTC0", 0, 0, "+0000"},
      {"EST5", 19, 0, "-0500"},
      {"IST-5:30", 5, 30, "+0530"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    set_time_zone(c.zone);
    struct tm local = {};
    char zone[8] = {};
    local_time(0, local, zone);
    EXPECT_EQ(local.tm_hour, c.hour);
    EXPECT_EQ(local.tm_min, c.minute);
    EXPECT_STREQ(zone, c.offset);
  }
  set_time_zone(kept.empty() ? "UTC0" : kept.c_str());
}

TEST(Platform, ErrorTextsAreSentencesWithoutALineEnd) {
  for (int error : {NO_SUCH_FILE_ERROR, ACCESS_DENIED_ERROR}) {
    std::string text = error_text(error);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
  }
}

}  // namespace
}  // namespace marqueth
