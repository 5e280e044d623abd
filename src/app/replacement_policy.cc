/*
 * Reads the umask by setting and restoring it, then limits the result to the source's permission
 * bits.
 */
#include "app/replacement_policy.h"

namespace marqueth {

mode_t replacement_mode(mode_t source_mode) {
  mode_t mask = umask(0);
  umask(mask);
  return (0666 & ~mask) & (source_mode & 0777);
}

}  // namespace marqueth
