// IGES parameter data records of the curves and surfaces (types 100 to 128,
// 140, 142, 144): each record becomes a block of iges_parameter_words with its
// geometry head; NURBS surfaces page their knots and points to the scratch
// files. Other stored types are read by the structure-entity reader; any
// other type is stepped over up to its record delimiter.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "io/iges/iges_field_scanner.h"
#include "io/iges/iges_record_reader.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::io {

// A double fills two consecutive words of the block, w and w + 1, so a run of doubles advances by
// 2. Copying the bytes puts no alignment demand on w.
void iges_record_reader::set_double(int32_t w, double d) {
  int32_t pair[2];
  std::memcpy(pair, &d, sizeof d);
  word(w) = pair[0];
  word(w + 1) = pair[1];
}

double iges_record_reader::get_double(int32_t w) {
  const int32_t pair[2] = {word(w), word(w + 1)};
  double d;
  std::memcpy(&d, pair, sizeof d);
  return d;
}

// Both ends are inclusive, and an empty range such as 41 to 40 does nothing. Readers clear their
// words right after room() so that values a short record does not give stand as 0.
void iges_record_reader::clear(int32_t first, int32_t last) {
  for (int32_t w = first; w <= last; ++w) word(w) = 0;
}

int64_t checked_block_length(int64_t words) {
  if (words < 0 || words > max_iges_block_words) return -1;
  return words + (words & 1);
}

// Must succeed before a word of the block is touched. Readers whose length depends on a count call
// it first for the fixed words and again for the full length. A call with -1 is also their way to
// report a bad count and fail the file.
bool iges_record_reader::room(int64_t n) {
  if (n < 0) {
    run::write_message(sc_.io, " error - illegal count in an IGES parameter record");
    sc_.fail();
    return false;
  }
  if (!file_bears_block(sc_, n)) {
    run::write_message(sc_.io, iges_count_beyond_file);
    sc_.fail();
    return false;
  }
  if (n > max_iges_block_words || !ensure_iges_parameter_room(run_, st_.model.positions, n)) {
    run::write_message(sc_.io, " error - IGES parameter record too large for the work space");
    sc_.fail();
    return false;
  }
  return true;
}

// The result counts what is missing, not what was read: 4 wanted and 3 found gives 1. Once the
// record has ended or the file failed, the full size comes back and out is left untouched. The
// last value can also meet the delimiter, giving 0 with ended set, which is why many callers test
// both.
int iges_record_reader::read(iges_number_kind kind, std::span<double> out, bool keep) {
  if (ended || !ok()) return static_cast<int>(out.size());
  const int taken = read_iges_numbers(sc_, kind, out, keep, ended);
  return static_cast<int>(out.size()) - taken;
}

// Works in chunks of 64 through a stack buffer. With n = 100 and a record that stops after 90, the
// second chunk asks for 36, gets 26, and 10 is returned. Words not reached keep their content
// unless null_to_minus_one is set.
int iges_record_reader::read_integers(int32_t w, int32_t n, bool null_to_minus_one) {
  int left = n;
  std::array<double, 64> buf;
  for (int32_t done = 0; done < n && !ended && ok();) {
    const int32_t chunk = std::min<int32_t>(64, n - done);
    const int missing = read(iges_number_kind::integer, std::span<double>(buf.data(), static_cast<std::size_t>(chunk)));
    const int got = chunk - missing;
    for (int i = 0; i < got; ++i) {
      int32_t v = static_cast<int32_t>(buf[static_cast<std::size_t>(i)]);
      // A null reference becomes -1 because the resolution pass sets a pointer it cannot find to
      // 0: validation accepts a negative reference where one is optional but rejects 0.
      if (null_to_minus_one && v == 0) v = -1;
      word(w + done + i) = v;
    }
    done += got;
    left -= got;
    if (missing > 0) break;
  }
  if (null_to_minus_one) {
    for (int32_t i = n - left; i < n; ++i) word(w + i) = -1;
  }
  return left;
}

// n counts doubles, not words: value i lands in words w + 2i and w + 2i + 1, so the caller needs
// room for 2n words.
int iges_record_reader::read_doubles(int32_t w, int32_t n) {
  int left = n;
  std::array<double, 64> buf;
  for (int32_t done = 0; done < n && !ended && ok();) {
    const int32_t chunk = std::min<int32_t>(64, n - done);
    const int missing = read(iges_number_kind::double_real, std::span<double>(buf.data(), static_cast<std::size_t>(chunk)));
    const int got = chunk - missing;
    for (int i = 0; i < got; ++i) set_double(w + 2 * (done + i), buf[static_cast<std::size_t>(i)]);
    done += got;
    left -= got;
    if (missing > 0) break;
  }
  return left;
}

int iges_record_reader::read_singles(int32_t w, int32_t n) {
  int left = n;
  for (int32_t i = 0; i < n && !ended && ok(); ++i) {
    double v = 0;
    if (read(iges_number_kind::single_real, std::span<double>(&v, 1)) > 0) break;
    float f = static_cast<float>(v);
    std::memcpy(&word(w + i), &f, sizeof f);
    --left;
  }
  return left;
}

int iges_record_reader::drop_singles(int64_t n) {
  int64_t left = n;
  while (left > 0 && !ended && ok()) {
    double v = 0;
    if (read(iges_number_kind::single_real, std::span<double>(&v, 1)) > 0) break;
    --left;
  }
  return static_cast<int>(std::min<int64_t>(left, INT32_MAX));
}

bool iges_record_reader::read_string() {
  if (ended || !ok()) return false;
  return read_iges_string(sc_, ended);
}

// Stays quiet once the file has failed, so the earlier message is not followed by a second one.
void iges_record_reader::premature() {
  if (ok()) report_iges_error(sc_, 15);
}

// The counter is raised before use, so the first serial is one above the count so far. Offset and
// trimmed surfaces pass null and get theirs during reference resolution, once the type of their
// base surface is known. The identity stays until the transformation chain is composed into it.
void iges_record_reader::write_head(int32_t* serial) {
  word(3) = serial ? ++*serial : 0;
  geometry::iges_transform m;
  geometry::set_identity_transform(m);
  for (int i = 0; i < 12; ++i) set_double(4 + 2 * i, m[static_cast<std::size_t>(i)]);
}

namespace {

int32_t read_count(iges_record_reader& r, int32_t w) {
  r.read_integers(w, 1);
  return r.word(w);
}

// Circular arc, conic arc, line, transformation matrix: fixed doubles, no
// report when the record stops early.
void read_fixed(iges_record_reader& r, int32_t type) {
  auto& hooks = r.state().hooks;
  auto& serials = r.state().model.serials;
  switch (type) {
    case 100: {
      if (!r.room(48)) return;
      r.clear(3, 48);
      r.write_head(&serials.curves);
      r.read_doubles(28, 7);
      std::array<double, 10> v{};
      for (int i = 0; i < 7; ++i) v[static_cast<std::size_t>(i)] = r.get_double(28 + 2 * i);
      // Word 48 marks an arc the set-up refuses; the validation discards it.
      if (hooks.set_up_circular_arc && !hooks.set_up_circular_arc(v)) r.word(48) = 1;
      for (int i = 7; i < 10; ++i) r.set_double(28 + 2 * i, v[static_cast<std::size_t>(i)]);
      r.word(1) = 48;
      return;
    }
    case 104: {
      if (!r.room(62)) return;
      r.clear(3, 62);
      r.write_head(&serials.curves);
      r.read_doubles(30, 11);
      std::array<double, 16> v{};
      for (int i = 0; i < 11; ++i) v[static_cast<std::size_t>(i)] = r.get_double(30 + 2 * i);
      int32_t classification = 0;
      // Word 29 marks a conic the set-up refuses; the validation discards it.
      if (hooks.set_up_conic_arc && !hooks.set_up_conic_arc(classification, v)) r.word(29) = 1;
      r.word(28) = classification;
      for (int i = 11; i < 16; ++i) r.set_double(30 + 2 * i, v[static_cast<std::size_t>(i)]);
      r.word(1) = 62;
      return;
    }
    case 110:
      if (!r.room(40)) return;
      r.clear(3, 40);
      r.write_head(&serials.curves);
      r.read_doubles(28, 6);
      r.word(1) = 40;
      return;
    case 124:
      // No head is written: the twelve values go where other blocks hold their identity, words 4
      // to 27, so chain composition reads both kinds alike. An incomplete record leaves zeros
      // there, not an identity.
      if (!r.room(28)) return;
      r.clear(3, 28);
      r.read_doubles(4, 12);
      r.word(1) = 28;
      return;
    default:
      return;
  }
}

// Word 28 holds the member count n, the members follow from 29, and the resolution pass stores a
// double per member from word 30 + 2 * (n / 2). For n = 3 the members take 29 to 31 and the spans
// 32 to 37; 3 * 3 + 30 = 39 is rounded to 40 words.
void read_composite(iges_record_reader& r) {
  if (!r.room(30)) return;
  r.clear(3, 30);
  r.write_head(&r.state().model.serials.curves);
  const int32_t n = read_count(r, 28);
  if (r.ended) r.premature();
  const int64_t length = checked_block_length(3 * int64_t{n} + 30);
  // The count needs its own test, as a small negative one still gives a positive length: n = -1
  // makes 27, rounded to 28.
  if (n < 0 || length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(29, static_cast<int32_t>(length));
  // The early end is already reported; reading on would report it again. The member words stay 0,
  // so validation discards the curve.
  if (n > 0 && r.ended) {
    r.word(1) = static_cast<int32_t>(length);
    return;
  }
  if (r.read_integers(29, n, true) > 0) r.premature();
  r.word(1) = static_cast<int32_t>(length);
}

// Points start at word 30 with six words each, and one parameter per point follows from 30 + 6n.
// For n = 5 the points fill 30 to 59 and the parameters 60 to 69, close to the 70 words of the
// block.
void read_copious(iges_record_reader& r, int32_t form) {
  if (!r.room(30)) return;
  r.clear(3, 30);
  r.write_head(&r.state().model.serials.curves);
  r.read_integers(28, 2);
  const int32_t n = r.word(29);
  if (r.ended) r.premature();
  const int64_t length = checked_block_length(30 + 8 * int64_t{n});
  if (n < 0 || length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(30, static_cast<int32_t>(length));
  double zt = 0;
  // These forms give one z for the whole record and then pairs, so z is read once up front and
  // copied into each point.
  const bool planar = form == 11 || form == 63;
  if (planar && r.read(iges_number_kind::double_real, std::span<double>(&zt, 1)) > 0) r.premature();
  for (int32_t i = 0; i < n && r.ok(); ++i) {
    const int32_t w = 30 + 6 * i;
    const int missing = planar ? r.read_doubles(w, 2) : r.read_doubles(w, 3);
    if (planar) r.set_double(w + 4, zt);
    if (missing > 0 && i + 1 <= n) {
      r.premature();
      break;
    }
    if (form == 13 && r.drop_singles(3) > 0) {
      r.premature();
      break;
    }
  }
  if (r.state().hooks.chord_length_parameters && n > 0) {
    std::vector<double> points(static_cast<std::size_t>(3 * n)), params(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < 3 * n; ++i) points[static_cast<std::size_t>(i)] = r.get_double(30 + 2 * i);
    r.state().hooks.chord_length_parameters(points, params);
    for (int32_t i = 0; i < n; ++i) r.set_double(30 + 6 * n + 2 * i, params[static_cast<std::size_t>(i)]);
  }
  r.word(1) = static_cast<int32_t>(length);
}

void read_plane(iges_record_reader& r) {
  if (!r.room(36)) return;
  r.clear(3, 36);
  r.write_head(&r.state().model.serials.planes);
  r.read_doubles(28, 4);
  if (!r.ended) r.read_integers(36, 1);
  if (!r.ended) r.drop_singles(4);
  r.word(1) = 36;
}

void read_spline_curve(iges_record_reader& r) {
  if (!r.room(56)) return;
  r.clear(3, 56);
  r.write_head(&r.state().model.serials.curves);
  std::array<double, 4> head{};
  if (r.read(iges_number_kind::integer, head) > 0 || r.ended) r.premature();
  const int32_t n = static_cast<int32_t>(head[3]);
  const int64_t length = checked_block_length(26 * int64_t{n} + 56);
  if (n < 0 || length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(28, static_cast<int32_t>(length));
  r.word(28) = n;
  r.word(29) = static_cast<int32_t>(head[1]);
  r.read_doubles(30, 13 * n + 13);
  r.word(1) = static_cast<int32_t>(length);
}

void read_spline_surface(iges_record_reader& r) {
  if (!r.room(32)) return;
  r.clear(3, 32);
  r.write_head(&r.state().model.serials.surfaces);
  if (r.read_integers(28, 4) > 0 || r.ended) r.premature();
  const int64_t m = r.word(30), n = r.word(31);
  // The limit on m and n is tested first so that 96 * m * n stays far inside 64 bits; at 100,000
  // each it is 960,000,000,000, which checked_block_length then refuses.
  const int64_t length = m < 0 || n < 0 || m > 100'000 || n > 100'000 ? -1 : checked_block_length(96 * m * n + 2 * (m + n + 2) + 32);
  if (length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(32, static_cast<int32_t>(length));
  if (r.read_doubles(32, static_cast<int32_t>(m + n + 2)) > 0 || r.ended) r.premature();
  // Patches start behind the m + n + 2 breakpoints. For m = 2 and n = 1 that is word 42, and the
  // two patches end at word 233 of 234.
  int32_t w = 32 + 2 * static_cast<int32_t>(m + n + 2);
  for (int64_t i = 0; i < m && !r.ended && r.ok(); ++i) {
    for (int64_t j = 0; j < n && !r.ended && r.ok(); ++j, w += 96) r.read_doubles(w, 48);
    // The record carries n + 1 patches in each row, the last of them without use here; leaving it
    // unread would shift the following rows by 48 values.
    r.drop_singles(48);
  }
  r.drop_singles(48 * (n + 1));
  r.word(1) = static_cast<int32_t>(length);
}

void read_pointer_surface(iges_record_reader& r, int32_t type) {
  auto& serials = r.state().model.serials;
  if (type == 118) {
    if (!r.room(32)) return;
    r.clear(3, 32);
    r.write_head(&serials.surfaces);
    if (r.read_integers(28, 2, true) > 0 || r.read_integers(30, 2) > 1) r.premature();
    r.word(1) = 32;
  } else if (type == 120) {
    if (!r.room(46)) return;
    r.clear(3, 46);
    r.write_head(&serials.surfaces);
    if (r.read_integers(28, 2, true) > 0 || r.ended) r.premature();
    r.read_doubles(30, 2);
    // Words 34 to 45 stay 0 until the resolution pass fills in the axis direction and a point on
    // it.
    r.word(1) = 46;
  } else if (type == 122) {
    if (!r.room(42)) return;
    r.clear(3, 42);
    r.write_head(&serials.surfaces);
    if (r.read_integers(28, 1, true) > 0 || r.ended) r.premature();
    r.read_doubles(30, 3);
    r.word(1) = 42;
  } else if (type == 140) {
    if (!r.room(48)) return;
    r.clear(3, 48);
    r.write_head(nullptr);
    if (r.read_doubles(28, 4) > 0 || r.ended) r.premature();
    if (r.read_integers(36, 1, true) > 0) r.premature();
    r.word(1) = 48;
  } else if (type == 142) {
    if (!r.room(32)) return;
    r.clear(3, 32);
    r.write_head(&serials.curves_on_surfaces);
    if (r.read_integers(28, 5) > 0) r.premature();
    // Only the middle three are references, so the -1 is set here and not by the read, which would
    // also change a 0 in words 28 and 32.
    for (int32_t w = 29; w <= 31; ++w) {
      if (r.word(w) == 0) r.word(w) = -1;
    }
    r.word(1) = 32;
  }
}

void read_trimmed(iges_record_reader& r) {
  if (!r.room(40)) return;
  r.clear(3, 40);
  r.write_head(nullptr);
  r.read_integers(28, 4);
  for (int32_t w : {28, 31}) {
    if (r.word(w) == 0) r.word(w) = -1;
  }
  const int32_t n2 = r.word(30);
  // Inner boundaries start at word 41: three of them make 43 words, rounded to 44. A count of zero
  // or less keeps the fixed 40 words, and the clear from 41 then does nothing.
  const int64_t length = n2 > 0 ? checked_block_length(40 + int64_t{n2}) : 40;
  if (length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(41, static_cast<int32_t>(length));
  if (n2 > 0 && r.read_integers(41, n2, true) > 0) r.premature();
  r.word(1) = static_cast<int32_t>(length);
}

void read_bspline_curve(iges_record_reader& r) {
  if (!r.room(32)) return;
  r.clear(3, 32);
  r.write_head(&r.state().model.serials.curves);
  std::array<double, 6> head{};
  if (r.read(iges_number_kind::integer, head) > 0 || r.ended) r.premature();
  const int64_t k = static_cast<int64_t>(head[0]), m = static_cast<int64_t>(head[1]);
  // Adds up k + m + 2 knots, k + 1 weights, 3 * (k + 1) coordinates, two range ends and a normal
  // of three. With k = m = 3 that is 8 + 4 + 12 + 5 = 29 doubles, and the block has 90 words.
  const int64_t d = 5 * k + m + 11;
  const int64_t length = k < 0 || m < 0 ? -1 : checked_block_length(2 * d + 32);
  if (length < 0) {
    r.room(-1);
    return;
  }
  if (!r.room(length)) return;
  r.clear(28, static_cast<int32_t>(length));
  r.word(28) = static_cast<int32_t>(k + 1);
  r.word(29) = static_cast<int32_t>(m + 1);
  r.word(30) = static_cast<int32_t>(head[4]);
  r.word(31) = 0;
  if (r.read_doubles(32, static_cast<int32_t>(d)) > 4) r.premature();
  const int32_t first_knot = 32, last_knot = 32 + 2 * static_cast<int32_t>(k + m + 1);
  const int32_t v0 = 32 + 2 * static_cast<int32_t>(5 * k + m + 6), v1 = v0 + 2;
  // Keeps the range within the knots. For k = m = 3 the first and last knot sit at words 32 and
  // 46, the range ends at 80 and 82.
  if (r.get_double(v0) < r.get_double(first_knot)) r.set_double(v0, r.get_double(first_knot));
  if (r.get_double(v1) > r.get_double(last_knot)) r.set_double(v1, r.get_double(last_knot));
  r.word(1) = static_cast<int32_t>(length);
}

// The DE pointer of the parameter line being read (columns 66-72), which
// names the entity in messages; 0 when it does not read.
int32_t record_directory_entry(const iges_scanner& sc) {
  int32_t de = 0;
  if (!parse_iges_integer(std::string_view(sc.line.data() + 65, 7), de)) return 0;
  return de;
}

// Whether a knot of the list is below the one before it.
bool knots_decrease(std::span<const double> knots) {
  return std::adjacent_find(knots.begin(), knots.end(), [](double a, double b) { return b < a; }) != knots.end();
}

void read_bspline_surface(iges_record_reader& r) {
  const int32_t de = record_directory_entry(r.scanner());
  if (!r.room(50)) return;
  r.clear(3, 50);
  r.write_head(&r.state().model.serials.nurbs_surfaces);
  if (r.read_integers(28, 9) > 0 || r.ended) r.premature();
  const int64_t k1 = r.word(28), k2 = r.word(29), m1 = r.word(30), m2 = r.word(31);
  // There are k1 + m1 + 2 knots in u and k2 + m2 + 2 in v, then a weight and three coordinates per
  // control point. With all four at 3 that is 16 knots and 64 further values.
  const int64_t knots = k1 + k2 + m1 + m2 + 4, points = 4 * (k1 + 1) * (k2 + 1);
  // The bounds on k1 and k2 keep their product inside 64 bits. The block itself stays at 50 words;
  // the length check only limits the values read into memory.
  if (k1 < 0 || k2 < 0 || m1 < 0 || m2 < 0 || k1 > 1'000'000 || k2 > 1'000'000 ||
      checked_block_length(2 * (knots + points) + 37) < 0) {
    r.room(-1);
    return;
  }
  if (!file_bears_values(r.scanner(), knots + points)) {
    run::write_message(r.scanner().io, iges_count_beyond_file);
    r.scanner().fail();
    return;
  }
  // Read in pieces, so that a count the record does not bear out costs no
  // more memory than the record holds.
  std::vector<double> values;
  const auto wanted = static_cast<std::size_t>(knots + points);
  bool short_record = false;
  while (values.size() < wanted && r.ok()) {
    const std::size_t at = values.size();
    values.resize(std::min(wanted, at + 4096));
    const int missing = r.read(iges_number_kind::double_real, std::span<double>(values).subspan(at));
    if (missing > 0) {
      values.resize(values.size() - static_cast<std::size_t>(missing));
      short_record = true;
      break;
    }
  }
  if (short_record || r.ended) r.premature();
  // The missing values read as 0, unless the counts promised far more than
  // the record held.
  if (wanted - values.size() > 1'000'000) {
    r.room(-1);
    return;
  }
  // Knots that decrease (among those the record gave) have no knot intervals
  // to evaluate the surface in: the file is refused.
  const std::size_t u_count = static_cast<std::size_t>(k1 + m1 + 2), given = values.size();
  if (knots_decrease(std::span<const double>(values.data(), std::min(u_count, given))) ||
      (given > u_count &&
       knots_decrease(std::span<const double>(values.data() + u_count,
                                              std::min(static_cast<std::size_t>(knots), given) - u_count)))) {
    run::write_message(r.scanner().io, " error - IGES rational B-spline surface knots decrease, DE" +
                                           run::format_integer(de, 6));
    r.scanner().fail();
    return;
  }
  // Must come after the knot check: zeros filled in behind a knot of 1 would look like a decrease.
  values.resize(wanted, 0.0);
  auto& model = r.state().model;
  std::array<int32_t, 4> records{};
  if (!r.ok()) return;
  if (!open_iges_scratch_files(r.run(), model) ||
      !write_iges_scratch_doubles(r.run(), model, std::span<const double>(values.data(), static_cast<std::size_t>(knots)),
                                  std::span<const double>(values).subspan(static_cast<std::size_t>(knots)), records)) {
    run::write_message(r.scanner().io, " error - cannot write the IGES NURBS scratch files");
    r.scanner().fail();
    return;
  }
  for (int i = 0; i < 4; ++i) r.word(37 + i) = records[static_cast<std::size_t>(i)];
  if (r.read_doubles(42, 4) > 1) r.premature();
  // The u knots come first, then the v knots: with all four counts at 3 the ends are at 0 and 7,
  // then 8 and 15.
  const double u_first = values[0], u_last = values[static_cast<std::size_t>(k1 + m1 + 1)];
  const double v_first = values[static_cast<std::size_t>(k1 + m1 + 2)], v_last = values[static_cast<std::size_t>(knots - 1)];
  if (r.get_double(42) < u_first) r.set_double(42, u_first);
  if (r.get_double(44) > u_last) r.set_double(44, u_last);
  if (r.get_double(46) < v_first) r.set_double(46, v_first);
  if (r.get_double(48) > v_last) r.set_double(48, v_last);
  r.word(1) = 50;
}

// Reads the entity part of a stored type; false when the type has no layout.
bool read_geometry(iges_record_reader& r, int32_t type, int32_t form) {
  // True says the type has a layout here, not that the read went well; the caller asks ok() for
  // that. A copious form outside the four returns false before any value is read, leaving the
  // scanner where the structure reader needs it.
  switch (type) {
    case 100: case 104: case 110: case 124: read_fixed(r, type); return true;
    case 102: read_composite(r); return true;
    case 106:
      if (form != 11 && form != 12 && form != 13 && form != 63) return false;
      read_copious(r, form);
      return true;
    case 108: read_plane(r); return true;
    case 112: read_spline_curve(r); return true;
    case 114: read_spline_surface(r); return true;
    case 118: case 120: case 122: case 140: case 142: read_pointer_surface(r, type); return true;
    case 126: read_bspline_curve(r); return true;
    case 128: read_bspline_surface(r); return true;
    case 144: read_trimmed(r); return true;
    default: return false;
  }
}

}  // namespace

iges_record_result read_iges_parameter_record(run::run_context& run, iges_reader_state& st, iges_scanner& sc,
                                              int32_t form, int32_t directory_type) {
  iges_record_result result;
  split_iges_line(sc, 1);
  int32_t type = 0;
  if (sc.field_count == 0 || sc.field().is_string() ||
      !parse_iges_integer(std::string_view(sc.line.data() + sc.field().start - 1,
                                           static_cast<std::size_t>(sc.field().length)), type)) {
    result.status = 11;
    return result;
  }
  // A zero directory type forces the record to be stepped over, whatever it says itself. On a
  // mismatch the record's own type is used after the report.
  if (directory_type == 0) {
    type = 0;
  } else if (type != directory_type) {
    report_iges_type_mismatch(sc, type, directory_type);
    if (sc.stopped()) return result;
  }
  // Field 2 is the delimiter after the type; a type alone on its record ends
  // there.
  iges_record_reader r(run, st, sc);
  sc.current = 2;
  if (sc.field_is(sc.record_delimiter)) r.ended = true;
  if (sc.field_is_delimiter()) sc.current = 3;
  bool stored = false;
  if (type != 0) stored = read_geometry(r, type, form) || read_iges_structure_record(r, type, form);
  if (!stored) {
    result = {};
    result.skipped = true;
    // Skipping after the delimiter was already met would swallow the next record.
    if (!r.ended) result.ended = skip_to_record_delimiter(sc, true);
    else result.ended = true;
    return result;
  }
  if (!r.ok()) return result;
  r.word(2) = type;
  // The layouts stop after their last wanted value, so the delimiter may still be next and is
  // taken here. If further values stand there instead, ended stays false.
  if (!r.ended && !sc.line_used_up() && sc.field_is(sc.record_delimiter)) {
    ++sc.current;
    r.ended = true;
  }
  result.ended = result.ended || r.ended;
  return result;
}

}  // namespace hf::io
