/*
 * Ends the dBase text's block diagnostics after its last line.
 */
#include "format/dbase/format_line.h"

#include "format/block_diagnostics.h"

namespace marqueth {

void finish_dbase_text(const RunOptions&, FormatterState& state) {
  // With null diagnostics, blocks left open go unreported.
  if (state.diagnostics != nullptr) finish_block_diagnostics(*state.diagnostics);
}

}  // namespace marqueth
