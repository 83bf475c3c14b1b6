// IGES structure, finite-element and instance entities: connect points,
// nodes, finite elements, nodal results, subfigure definitions, groups and
// subfigure instances keep their integers, pointers and single reals in file
// order; strings are read and not kept (their word 0).
#include <array>
#include <bit>

#include "io/iges/iges_record_reader.h"
#include "run/messages/messages.h"

namespace hf::io {
namespace {

// A string parameter into word w (0); false when the record is short.
bool string_word(iges_record_reader& r, int32_t w) {
  // Set before the test for the end, so the word is 0 even when the record stops short.
  r.word(w) = 0;
  if (r.ended) return false;
  r.read_string();
  return r.ok();
}

// Makes room for the block and clears it from word 3 on, leaving words 1 and 2 alone. Callers pass
// a bad count as a negative length, which is refused here; on false they return without finishing
// the block.
bool start(iges_record_reader& r, int64_t length) {
  if (length < 0 || !r.room(length)) {
    if (length < 0) r.room(-1);
    return false;
  }
  r.clear(3, static_cast<int32_t>(length));
  return true;
}

// A pointer of 0, whether read as such or left by the clearing, becomes -1.
void null_pointer(iges_record_reader& r, int32_t w) {
  if (r.word(w) == 0) r.word(w) = -1;
}

int32_t finish(iges_record_reader& r, int64_t length) {
  r.word(1) = static_cast<int32_t>(length);
  return 0;
}

void connect_point(iges_record_reader& r) {
  if (!start(r, 16)) return;
  // After a short read the later reads still run and the block is finished. An ended record counts
  // as short after each group but the last, since it may rightly end with its final parameter.
  if (r.read_singles(3, 3) > 0 || r.ended) r.premature();
  if (r.read_integers(6, 3) > 0 || r.ended) r.premature();
  null_pointer(r, 6);
  if (!string_word(r, 9) || r.ended) r.premature();
  if (r.read_integers(10, 1) > 0 || r.ended) r.premature();
  null_pointer(r, 10);
  if (!string_word(r, 11) || r.ended) r.premature();
  if (r.read_integers(12, 5) > 0) r.premature();
  null_pointer(r, 12);
  null_pointer(r, 16);
  finish(r, 16);
}

void node(iges_record_reader& r) {
  if (!start(r, 6)) return;
  if (r.read_singles(3, 3) > 0) r.premature();
  // The record may end after word 5; word 6 then stays cleared and null_pointer makes it -1.
  if (!r.ended) r.read_integers(6, 1);
  null_pointer(r, 6);
  finish(r, 6);
}

void finite_element(iges_record_reader& r) {
  if (!start(r, 4)) return;
  if (r.read_integers(3, 2) > 0 || r.ended) r.premature();
  const int64_t n = r.word(4);
  // Four fixed words, n integers from word 5 and one string word: n = 8 fills words 5 to 12, puts
  // the string at 13 and gives length 13.
  const int64_t length = n < 0 ? -1 : checked_block_length(n + 5);
  if (!start(r, length)) return;
  r.word(4) = static_cast<int32_t>(n);
  if (r.read_integers(5, static_cast<int32_t>(n), true) > 0 || r.ended) r.premature();
  if (!r.ended) string_word(r, static_cast<int32_t>(n + 5));
  finish(r, length);
}

void nodal_results(iges_record_reader& r) {
  if (!start(r, 4)) return;
  if (r.read_integers(3, 1) > 0 || r.ended) r.premature();
  const int64_t nc = r.word(3);
  // The bound keeps the product in the length below within 64 bits: about 1.3e16 at the largest
  // 32-bit nn.
  if (nc < 0 || nc > 1'000'000) {
    r.room(-1);
    return;
  }
  if (!r.room(nc + 4)) return;
  if (r.read_integers(4, static_cast<int32_t>(nc), true) > 0 || r.ended) r.premature();
  int32_t nn = 0;
  r.read_integers(static_cast<int32_t>(nc + 4), 1);
  nn = r.word(static_cast<int32_t>(nc + 4));
  // Each of the nn sets holds 2 integers and 6 * nc reals. With nc = 2 and nn = 3 a set is 14
  // words, the sets begin at words 7, 21 and 35, and the length is 3 * 14 + 6 = 48.
  const int64_t length = nn < 0 ? -1 : checked_block_length(int64_t{nn} * (6 * nc + 2) + nc + 4);
  if (length < 0 || !r.room(length)) {
    if (length < 0) r.room(-1);
    return;
  }
  r.clear(static_cast<int32_t>(nc + 5), static_cast<int32_t>(length));
  int32_t w = static_cast<int32_t>(nc + 5);
  for (int32_t i = 0; i < nn && !r.ended && r.ok(); ++i) {
    r.read_integers(w, 2);
    null_pointer(r, w + 1);
    r.read_singles(w + 2, static_cast<int32_t>(6 * nc));
    w += static_cast<int32_t>(6 * nc + 2);
  }
  finish(r, length);
}

void subfigure(iges_record_reader& r, bool network) {
  if (!start(r, 6)) return;
  if (r.read_integers(3, 1) > 0 || r.ended) r.premature();
  if (!string_word(r, 4) || r.ended) r.premature();
  r.read_integers(5, 1);
  const int64_t n = r.word(5);
  if (n < 0 || n > max_iges_block_words / 2) {
    r.room(-1);
    return;
  }
  if (!network) {
    // With n = 0 the record may stop at its count.
    if (n > 0 && r.ended) r.premature();
    const int64_t length = checked_block_length(n + 5);
    if (!r.room(length)) return;
    r.clear(6, static_cast<int32_t>(length));
    if (r.read_integers(6, static_cast<int32_t>(n), true) > 0) r.premature();
    finish(r, length);
    return;
  }
  if (r.ended) r.premature();
  // The second count lies behind the members, so the block is sized in two steps. With n = 3 and
  // nc = 2 the members take words 6 to 8, the second count word 12 and its integers words 13 and
  // 14, the length.
  if (!r.room(n + 9)) return;
  r.clear(6, static_cast<int32_t>(n + 9));
  const int32_t e = static_cast<int32_t>(n);
  if (r.read_integers(6, e, true) > 0 || r.ended) r.premature();
  if (r.read_integers(e + 6, 1) > 0 || r.ended) r.premature();
  if (!string_word(r, e + 7) || r.ended) r.premature();
  r.read_integers(e + 8, 2);
  null_pointer(r, e + 8);
  const int64_t nc = r.word(e + 9);
  if (nc > 0 && r.ended) r.premature();
  const int64_t length = nc < 0 ? -1 : checked_block_length(n + nc + 9);
  if (length < 0 || !r.room(length)) {
    if (length < 0) r.room(-1);
    return;
  }
  if (nc > 0 && r.read_integers(e + 10, static_cast<int32_t>(nc), true) > 0) r.premature();
  finish(r, length);
}

void group(iges_record_reader& r) {
  if (!start(r, 4)) return;
  // A running number, not a parameter of the record. It is raised before anything is read, so a
  // group refused later has used its number too.
  r.word(3) = ++r.state().model.serials.groups;
  if (r.ended) {
    r.premature();
    finish(r, 4);
    return;
  }
  r.read_integers(4, 1);
  const int64_t n = r.word(4);
  const int64_t length = n < 0 ? -1 : checked_block_length(n + 4);
  if (length < 0 || !r.room(length)) {
    if (length < 0) r.room(-1);
    return;
  }
  r.clear(5, static_cast<int32_t>(length));
  // A member that failed to read has said its error; the warning is only for
  // a record that ends before its count of members.
  if (n > 0 && r.ok() && (r.ended || r.read_integers(5, static_cast<int32_t>(n), true) > 0) && r.ok()) {
    run::write_message(r.scanner().io, " warning - Premature termination of an IGES parameter record");
  }
  finish(r, length);
}

void singular_instance(iges_record_reader& r) {
  if (!start(r, 8)) return;
  if (r.read_integers(3, 1, true) > 0 || r.ended) r.premature();
  if (r.read_singles(4, 3) > 0) r.premature();
  // Set before the read, so a record that ends after word 6 keeps 1.0 here.
  r.word(7) = std::bit_cast<int32_t>(1.0f);
  if (!r.ended) r.read_singles(7, 1);
  finish(r, 8);
}

void array_instance(iges_record_reader& r) {
  if (!start(r, 14)) return;
  if (r.read_integers(3, 1, true) > 0 || r.ended) r.premature();
  if (r.read_singles(4, 4) > 0 || r.ended) r.premature();
  // Compared as a real, so -0.0 is replaced as well as 0.0.
  if (std::bit_cast<float>(r.word(4)) == 0.0f) r.word(4) = std::bit_cast<int32_t>(1.0f);
  if (r.read_integers(8, 2) > 0 || r.ended) r.premature();
  if (r.read_singles(10, 3) > 0 || r.ended) r.premature();
  if (r.read_integers(13, 1) > 0) r.premature();
  const int64_t lc = r.word(13);
  if (lc <= 0) {
    finish(r, 14);
    return;
  }
  // Sized with room and not start, which would clear the words just read. lc = 3 reads words 14 to
  // 17, so the length is 17.
  const int64_t length = checked_block_length(lc + 14);
  if (length < 0 || !r.room(length)) {
    if (length < 0) r.room(-1);
    return;
  }
  if (r.ended || r.read_integers(14, static_cast<int32_t>(lc + 1)) > 0) r.premature();
  finish(r, length);
}

}  // namespace

// True means that the type was handled here, even when its record was refused. A 402 of another
// form returns false before a group number is used.
bool read_iges_structure_record(iges_record_reader& r, int32_t type, int32_t form) {
  switch (type) {
    case 132: connect_point(r); return true;
    case 134: node(r); return true;
    case 136: finite_element(r); return true;
    case 138: nodal_results(r); return true;
    case 308: subfigure(r, false); return true;
    case 320: subfigure(r, true); return true;
    case 402:
      if (!geometry::is_iges_group_form(form)) return false;
      group(r);
      return true;
    case 408: singular_instance(r); return true;
    case 412: array_instance(r); return true;
    default: return false;
  }
}

}  // namespace hf::io
