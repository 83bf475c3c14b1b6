// The "comment" command: the rest of its line holds a type word, a number for
// the numbered types, and a text, saved in the saved comment store.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/comments/saved_comments.h"
#include "run/command_io.h"

namespace hf::run {

// The 36 type words of the "comment" command; the code of a word is its
// position (from 1).
inline constexpr int comment_type_count = 36;
inline constexpr std::array<std::string_view, comment_type_count> comment_type_table = {
    "mt", "np", "he", "be", "se", "ts", "sp", "nh", "hh", "bh", "sh", "th",
    "br", "lc", "nl", "pr", "ve", "sw", "nc", "in", "si", "ti", "ex", "jt",
    "xa", "ya", "za", "xv", "yv", "zv", "dt", "sd", "nr", "no", "md", "1d"};

// The code of a type word (its first 8 characters, trailing blanks ignored);
// 0 when it is none of the table.
[[nodiscard]] int32_t comment_type_code(std::string_view word);

// True for the types that take a number: mt, sp, lc, sw, si, jt and dt.
[[nodiscard]] bool comment_type_takes_number(int32_t code);

// comment  type-word  [number]  text
//
// Works on the columns of the input line from item_first (the keyword's
// first column). Nothing after the keyword: no effect. An unknown type word:
// " error - " + the word in 8 columns + " - illegal saved comment type" and
// an input error, nothing saved; returns 1. Otherwise the entry is saved: a
// numbered type takes the next word as its number when it decodes as an
// integer (else the number is 0 and the word stays in the text); the text is
// the columns from the blank after the type word (or the number) to column
// 80, its leading blank kept. The line is used up in every case but the
// error. Returns 0.
[[nodiscard]] int read_comment_command(command_io& io, saved_comments& store);

}  // namespace hf::run
