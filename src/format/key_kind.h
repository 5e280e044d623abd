// KeyKind: what a line's key means to the block rules, the case conversion
// and the blank lines. A dialect's keyword table maps key texts to these.
#pragma once

namespace marqueth {

enum KeyKind : int {
  KEY_OTHER,
  KEY_IF,
  KEY_ELSE,
  KEY_ENDIF,
  KEY_DO_WHILE,
  KEY_ENDDO,
  KEY_DO_CASE,
  KEY_CASE,
  KEY_OTHERWISE,
  KEY_ENDCASE,
  KEY_TEXT,
  KEY_ENDTEXT,
  KEY_AT,  // "@ ": a screen command, whose letters are never converted
};

}  // namespace marqueth
