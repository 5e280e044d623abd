// pair_timer: wall time of two commands, measured in pairs.
//
//   pair_timer [--pairs N] [--warmup N] [--a-stdout FILE] [--b-stdout FILE]
//              -- COMMAND_A ARGS... :: COMMAND_B ARGS...
//
// Each pair runs A and B once, one right after the other, in alternating
// order (A first in even pairs, B first in odd ones), so that a slow phase
// of the machine hits both. Standard output of each command goes to its
// file (truncated at each run, as a shell's ">" does), standard input comes
// from /dev/null. Before the pairs, each command runs --warmup times
// untimed. Prints one line:
//
//   pairs median_a_ns median_b_ns median_ratio min_ratio max_ratio best_a_ns best_b_ns
//
// where a ratio is A's time over B's in the same pair, and the best times
// are the shortest of each (the least disturbed by other load). A command that fails
// to start or exits with a status other than 0 stops the measurement.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::vector<char*> arguments;  // ends with nullptr
  const char* stdout_name = "/dev/null";
};

int64_t now_ns() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Runs the command to its end; its wall time in nanoseconds.
int64_t run_timed(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.stdout_name,
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int64_t start = now_ns();
  pid_t child = 0;
  int error = posix_spawnp(&child, command.arguments[0], &actions, nullptr,
                           command.arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "pair_timer: cannot start %s: %s\n", command.arguments[0],
                 std::strerror(error));
    std::exit(1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  int64_t elapsed = now_ns() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "pair_timer: %s failed (status %d)\n", command.arguments[0], status);
    std::exit(1);
  }
  return elapsed;
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

int usage() {
  std::fprintf(stderr,
               "usage: pair_timer [--pairs N] [--warmup N] [--a-stdout FILE] [--b-stdout FILE]"
               " -- A ARGS... :: B ARGS...\n");
  return 2;
}

}  // namespace

int main(int argument_count, char** arguments) {
  int pairs = 11;
  int warmup = 1;
  Command a;
  Command b;
  int index = 1;
  for (; index < argument_count; ++index) {
    std::string argument = arguments[index];
    bool has_value = index + 1 < argument_count;
    if (argument == "--") {
      ++index;
      break;
    } else if (argument == "--pairs" && has_value) {
      pairs = std::atoi(arguments[++index]);
    } else if (argument == "--warmup" && has_value) {
      warmup = std::atoi(arguments[++index]);
    } else if (argument == "--a-stdout" && has_value) {
      a.stdout_name = arguments[++index];
    } else if (argument == "--b-stdout" && has_value) {
      b.stdout_name = arguments[++index];
    } else {
      return usage();
    }
  }
  Command* filling = &a;
  for (; index < argument_count; ++index) {
    if (std::strcmp(arguments[index], "::") == 0 && filling == &a) {
      filling = &b;
    } else {
      filling->arguments.push_back(arguments[index]);
    }
  }
  if (pairs < 1 || a.arguments.empty() || b.arguments.empty()) return usage();
  a.arguments.push_back(nullptr);
  b.arguments.push_back(nullptr);

  for (int i = 0; i < warmup; ++i) {
    run_timed(a);
    run_timed(b);
  }
  std::vector<int64_t> a_times;
  std::vector<int64_t> b_times;
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    int64_t a_time = 0;
    int64_t b_time = 0;
    if (pair % 2 == 0) {
      a_time = run_timed(a);
      b_time = run_timed(b);
    } else {
      b_time = run_timed(b);
      a_time = run_timed(a);
    }
    a_times.push_back(a_time);
    b_times.push_back(b_time);
    ratios.push_back(static_cast<double>(a_time) / static_cast<double>(b_time));
  }
  std::printf("%d %lld %lld %.3f %.3f %.3f %lld %lld\n", pairs,
              static_cast<long long>(median(a_times)), static_cast<long long>(median(b_times)),
              median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()),
              static_cast<long long>(*std::min_element(a_times.begin(), a_times.end())),
              static_cast<long long>(*std::min_element(b_times.begin(), b_times.end())));
  return 0;
}
