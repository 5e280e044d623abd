#include "app/editorconfig_settings.h"

namespace marqueth {

// A build without libeditorconfig reads no .editorconfig: the defaults stand.
EditorConfigSettings read_editorconfig(const char*) { return {}; }

}  // namespace marqueth
