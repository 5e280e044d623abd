// BlockKind and BlockWord: the blocks both dialects know and the words that
// close them or stand in their middle, as the block rules count them and
// the block problems name them. dBase has the first three kinds and the
// first six words; the rest are the harbour dialect's.
#pragma once

#include <cstdint>

namespace marqueth {

enum BlockKind : uint8_t {
  BLOCK_IF,
  BLOCK_WHILE,  // DO WHILE
  BLOCK_CASE,   // DO CASE
  BLOCK_FOR,
  BLOCK_SWITCH,
  BLOCK_SEQUENCE,
  BLOCK_TRY,
  BLOCK_WITH,
  BLOCK_CLASS,
  BLOCK_CODEBLOCK,  // {|params| with its statements on the lines after it
  BLOCK_NAMESPACE,  // xHarbour's NAMESPACE, whose routines stand inside it
  BLOCK_KIND_COUNT,
};

// Where a problem's word closes whatever block is innermost (END alone).
constexpr BlockKind ANY_BLOCK = BLOCK_KIND_COUNT;

enum BlockWord : uint8_t {
  WORD_ELSE,
  WORD_ENDIF,
  WORD_ENDDO,
  WORD_CASE,
  WORD_OTHERWISE,
  WORD_ENDCASE,
  WORD_ELSEIF,
  WORD_NEXT,
  WORD_ENDSWITCH,
  WORD_DEFAULT,
  WORD_RECOVER,
  WORD_ALWAYS,
  WORD_ENDSEQUENCE,
  WORD_CATCH,
  WORD_FINALLY,
  WORD_ENDTRY,
  WORD_ENDWITH,
  WORD_ENDCLASS,
  WORD_END,            // END, alone or with a block's word
  WORD_CODEBLOCK_END,  // the } that ends a code block's lines
  WORD_NONE,           // an opener's line: the problem names its block
};

}  // namespace marqueth
