#include "app/editorconfig_step.h"

namespace marqueth {

// A build without libeditorconfig reads no .editorconfig: the default stands.
int64_t editorconfig_indent_step(const char*) { return 0; }

}  // namespace marqueth
