#include "app/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "app/editorconfig_step.h"
#include "app/interrupt.h"
#include "app/long_options.h"
#include "app/options.h"
#include "app/replace.h"
#include "app/temp_file.h"
#include "format/format_line.h"
#include "format/formatter_state.h"
#include "report/presentation.h"
#include "textio/line_reader.h"
#include "textio/text_writer.h"

namespace marqueth {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

// Fixed buffers for the whole run, outside the stack.
TextWriter screen;
TextWriter output;
LineReader reader;
SourceLine line;
LongLine long_line;

int fail(const char* message, int error_number) {
  put_text(screen, message);
  put_number(screen, error_number, 0);
  return EXIT_FAILED;
}

// The source, opened for reading. Anything but a regular file or a
// directory (which fails at its first read) is refused: a pipe or a device
// would never end or would be replaced by a plain file.
int open_source(const char* source_name, int& source_fd, mode_t& mode) {
  source_fd = open(source_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (source_fd < 0) return errno;
  struct stat status;
  if (fstat(source_fd, &status) != 0) return errno;
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return EINVAL;
  if (fcntl(source_fd, F_SETFL, 0) != 0) return errno;
  mode = status.st_mode;
  return 0;
}

// A source that the reading could not take without loss (a stray carriage
// return, a zero byte, text after Ctrl-Z) is never replaced: the message
// goes to standard output, the place of the first such byte to standard
// error.
int refuse_lossy_source(const char* source_name) {
  unlink(TEMP_FILE_NAME);
  put_text(screen, "Cannot format without loss !\n");
  flush_writer(screen);
  dprintf(STDERR_FILENO, "%s:%llu: %s\n", source_name,
          static_cast<unsigned long long>(reader.lossy.line), lossy_byte_text(reader.lossy.kind));
  return EXIT_FAILED;
}

// The line loop; it stops early once the temporary file cannot be written.
void format_all_lines(const RunOptions& options, FormatterState& state) {
  while (output.error == 0 && read_line(reader, line)) {
    format_line(line, options, state, long_line, output, screen);
  }
}

int format_and_replace(const char* source_name, int source_fd, mode_t source_mode, TempFile& temp,
                       const RunOptions& options) {
  mode_t mode = replacement_mode(source_mode);
  if (fchmod(temp.fd, mode) != 0) return fail("Cannot open temp file !\n", errno);
  show_start(options, source_name, screen);
  open_reader(reader, source_fd);
  open_writer(output, temp.fd);
  FormatterState state{};
  format_all_lines(options, state);
  show_summary(options, state, source_name, screen);
  // A cut-short text never takes the source's place.
  if (reader.error != 0) {
    unlink(TEMP_FILE_NAME);
    return fail("Cannot read file !\n", reader.error);
  }
  if (reader.lossy.kind != NOTHING_LOST) return refuse_lossy_source(source_name);
  flush_writer(output);
  int error = output.error != 0 ? output.error : sync_and_close_temp_file(temp);
  if (error != 0) {
    unlink(TEMP_FILE_NAME);
    return fail("Cannot write temp file !\n", error);
  }
  close(source_fd);  // read only: its close cannot lose anything
  error = replace_source(temp, source_name, mode);
  disarm_interrupt_cleanup();
  if (error != 0) return fail("Cannot replace file !\n", error);
  return EXIT_OK;
}

// The options that reach the formatter: the switches, the long options and,
// for the harbour dialect without "--indent=", the step an .editorconfig
// gives the file.
RunOptions read_options(const OtherArguments& others, const LongOptions& long_options,
                        const char* source_name) {
  RunOptions options = read_switches(others.count, others.arguments);
  apply_long_options(long_options, options);
  if (options.dialect == DIALECT_HARBOUR && options.indent_step == 0) {
    options.indent_step = editorconfig_indent_step(source_name);
  }
  return options;
}

int run_checked(int all_argument_count, const char* const* all_arguments) {
  OtherArguments others;
  LongOptions long_options = read_long_options(all_argument_count, all_arguments, others);
  if (long_options.bad_option != nullptr) {
    put_text(screen, "Bad option ");
    put_text(screen, long_options.bad_option);
    put_text(screen, " !\n");
    return EXIT_FAILED;
  }
  int argument_count = others.count;
  const char* const* arguments = others.arguments;
  if (argument_count < 2) {
    put_text(screen, "No filename entered !\n");
    return EXIT_FAILED;
  }
  const char* source_name = arguments[1];
  int error = lock_working_directory();
  if (error != 0) return fail("Cannot open temp file !\n", error);
  // Checked before "indent.xxx" is touched: making it anew would destroy it.
  if (is_temp_file(source_name)) {
    put_text(screen, "Source file is the temp file !\n");
    return EXIT_FAILED;
  }
  // Armed before the temporary file exists, so that no signal can come
  // between its making and its clean-up; under the lock, any "indent.xxx"
  // here is ours to remove.
  arm_interrupt_cleanup(TEMP_FILE_NAME);
  TempFile temp;
  error = create_temp_file(temp);
  if (error != 0) return fail("Cannot open temp file !\n", error);
  int source_fd = -1;
  mode_t source_mode = 0;
  error = open_source(source_name, source_fd, source_mode);
  if (error != 0) return fail("Cannot open file !\n", error);
  RunOptions options = read_options(others, long_options, source_name);
  return format_and_replace(source_name, source_fd, source_mode, temp, options);
}

}  // namespace

int run(int argument_count, const char* const* arguments) {
  // A reader of standard output that goes away must not end the run.
  std::signal(SIGPIPE, SIG_IGN);
  open_writer(screen, STDOUT_FILENO);
  int status = run_checked(argument_count, arguments);
  flush_writer(screen);
  return status;
}

}  // namespace marqueth
