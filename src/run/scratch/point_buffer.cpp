// Point buffer and global transformations: the buffer of 128 points, its
// transformation and writing to the global point file, and reading it back.
#include "run/scratch/point_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/run_context.h"
#include "run/units/unit_files.h"
#include "run/work_space/part_records.h"

namespace hf::run {
namespace {

// The 32-bit value of pi / 180 used by the cylindrical records.
constexpr float cylindrical_degrees_to_radians = 0.0174532923847f;

// Words 0 to 2 of an entry hold the bits of the coordinates as floats, word 3 the tag as a plain
// integer. The bit_cast keeps each pattern exactly, so a record can be stored as 32-bit words
// throughout.
float entry_real(const point_buffer& b, int32_t point, int32_t word) {
  return std::bit_cast<float>(b.entries[static_cast<std::size_t>(point * words_per_buffered_point + word)]);
}

void set_entry_real(point_buffer& b, int32_t point, int32_t word, float value) {
  b.entries[static_cast<std::size_t>(point * words_per_buffered_point + word)] = std::bit_cast<int32_t>(value);
}

// A value at or above huge_real is undefined, and so is a NaN, since the comparison is then false.
// Callers test one coordinate and let it speak for the whole point.
bool is_defined(float x) { return x < huge_real; }

global_transformation_type type_of(const global_transformation_record& r) {
  if (r[0] == 0.0f) return global_transformation_type::none;
  if (r[0] == 2.0f) return global_transformation_type::cylindrical;
  if (r[0] == 3.0f) return global_transformation_type::spherical;
  return global_transformation_type::affine;  // 1 and any other type
}

// One record applied to a point, in the precision of `real`: the points
// themselves in single precision, the value told of a point sent beyond the
// coordinate limit in double.
template <typename real>
void apply_record(const global_transformation_record& r, float degrees_to_radians, real& x, real& y, real& z) {
  switch (type_of(r)) {
    case global_transformation_type::none:
      return;
    case global_transformation_type::cylindrical: {
      // The cylindrical case uses its own constant, not the degrees_to_radians passed in. A point
      // (2, 90, 5) becomes about (0, 2, 5); z is left alone. The radius is saved first because x
      // is overwritten before y needs it.
      const real theta = y * real{cylindrical_degrees_to_radians};
      const real radius = x;
      x = radius * std::cos(theta);
      y = radius * std::sin(theta);
      return;
    }
    case global_transformation_type::spherical: {
      const real rho = x;
      const real theta = y * real{degrees_to_radians};
      // The third coordinate is the angle up from the x-y plane, not down from the z axis: (2, 0,
      // 90) gives about (0, 0, 2).
      const real phi = z * real{degrees_to_radians};
      x = rho * std::cos(phi) * std::cos(theta);
      y = rho * std::cos(phi) * std::sin(theta);
      z = rho * std::sin(phi);
      return;
    }
    case global_transformation_type::affine: {
      // All three inputs are copied first, as each result needs the old x, y and z. Words 1 to 9
      // are the matrix row by row, words 10 to 12 the shift added afterwards.
      const real px = x, py = y, pz = z;
      x = real{r[1]} * px + real{r[2]} * py + real{r[3]} * pz + real{r[10]};
      y = real{r[4]} * px + real{r[5]} * py + real{r[6]} * pz + real{r[11]};
      z = real{r[7]} * px + real{r[8]} * py + real{r[9]} * pz + real{r[12]};
      return;
    }
  }
}

// Works on the points in the buffer in place and leaves their tags alone. With an empty stack the
// entries keep their bits untouched.
void apply_stack(run_context& rc) {
  point_buffer& b = rc.points;
  const global_transformation_stack& stack = rc.global_transforms;
  const int32_t records = std::clamp(stack.count, 0, max_global_transformations);
  if (records == 0) return;
  std::array<float, points_per_buffer> x{}, y{}, z{};
  for (int32_t i = 0; i < b.point_count; ++i) {
    x[i] = entry_real(b, i, 0);
    y[i] = entry_real(b, i, 1);
    z[i] = entry_real(b, i, 2);
  }
  // The record pushed last is applied first: after pushing A and then B, a point p becomes
  // A(B(p)). refuse_points_beyond_limit walks the stack in the same order and must be changed
  // along with this loop.
  for (int32_t k = records - 1; k >= 0; --k) {
    for (int32_t i = 0; i < b.point_count; ++i) {
      // Tested anew for each record, because one record can carry x to huge_real or beyond; the
      // remaining records then pass the point by.
      if (!is_defined(x[i])) continue;
      apply_record(stack.records[static_cast<std::size_t>(k)], rc.constants.degrees_to_radians, x[i], y[i], z[i]);
    }
  }
  for (int32_t i = 0; i < b.point_count; ++i) {
    set_entry_real(b, i, 0, x[i]);
    set_entry_real(b, i, 1, y[i]);
    set_entry_real(b, i, 2, z[i]);
  }
}

// An axis number outside 1 to 3 is taken as the axis itself.
int32_t axis_index(int32_t axis, int32_t fallback) { return axis >= 1 && axis <= 3 ? axis - 1 : fallback; }

// The global scale, offset and axis order applied to a defined point.
template <typename real>
std::array<real, 3> scaled_point(const global_scaling& s, const std::array<real, 3>& p) {
  // axis_order names the source of each result, while scale and offset belong to the result. With
  // order 2, 1, 3 the new x is scale[0] * old y + offset[0].
  const auto a1 = static_cast<std::size_t>(axis_index(s.axis_order[0], 0));
  const auto a2 = static_cast<std::size_t>(axis_index(s.axis_order[1], 1));
  const auto a3 = static_cast<std::size_t>(axis_index(s.axis_order[2], 2));
  return {real{s.scale[0]} * p[a1] + real{s.offset[0]}, real{s.scale[1]} * p[a2] + real{s.offset[1]},
          real{s.scale[2]} * p[a3] + real{s.offset[2]}};
}

// The global scale, offset and axis order, then the widening of the part's
// extent box (see transform_buffered_points), in one pass over the points:
// each point is scaled before it widens the box, as in two passes.
void scale_and_widen_extent(run_context& rc, std::span<int32_t> part_records, int32_t part_number) {
  point_buffer& b = rc.points;
  const global_scaling& s = rc.settings.scaling;
  // The coordinate that becomes x decides whether a point is defined, so the test looks at the
  // source axis before scaling and at p[0] after it.
  const auto a1 = static_cast<std::size_t>(axis_index(s.axis_order[0], 0));
  std::span<int32_t> box;
  // A part number below 1, or a span too short for the six words, leaves the box empty: the points
  // are still scaled and no extent is kept. Part 3 starts at word 2 * part_value_words, with three
  // minima followed by three maxima.
  if (part_number >= 1) {
    const std::size_t first = static_cast<std::size_t>(part_number - 1) * run::part_value_words;
    if (first + 6 <= part_records.size()) box = part_records.subspan(first, 6);
  }
  std::array<float, 3> lo{}, hi{};
  // The bounds already stored are the starting point, so a part that fills several buffers gathers
  // one box. They must be set to an empty or valid box before the part's first buffer.
  for (std::size_t c = 0; c < 3 && !box.empty(); ++c) {
    lo[c] = std::bit_cast<float>(box[c]);
    hi[c] = std::bit_cast<float>(box[c + 3]);
  }
  for (int32_t i = 0; i < b.point_count; ++i) {
    int32_t* e = b.entries.data() + static_cast<std::size_t>(i * words_per_buffered_point);
    std::array<float, 3> p{std::bit_cast<float>(e[0]), std::bit_cast<float>(e[1]), std::bit_cast<float>(e[2])};
    if (is_defined(p[a1])) {
      p = scaled_point(s, p);
      for (std::size_t c = 0; c < 3; ++c) e[c] = std::bit_cast<int32_t>(p[c]);
    }
    // A point whose scaled x is at or above huge_real does not widen the box.
    if (box.empty() || !is_defined(p[0])) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
  for (std::size_t c = 0; c < 3 && !box.empty(); ++c) {
    box[c] = std::bit_cast<int32_t>(lo[c]);
    box[c + 3] = std::bit_cast<int32_t>(hi[c]);
  }
}

// A defined point that the transformations or the global scale sent to or
// beyond the coordinate limit (or past the 32-bit range) is told as a typed
// coordinate there is, with the value worked in double from the point as it
// was; once a part copy, the first such point. True when one was told (a
// command file's run has then ended).
bool refuse_points_beyond_limit(run_context& rc,
                                const std::array<int32_t, words_per_buffered_point * points_per_buffer>& before) {
  point_buffer& b = rc.points;
  global_transformation_stack& stack = rc.global_transforms;
  // After one report the remaining buffers of this part copy are not checked, until
  // clear_global_transformations resets the flag.
  if (stack.beyond_limit_told) return false;
  const auto word_real = [](int32_t w) { return std::bit_cast<float>(w); };
  for (int32_t i = 0; i < b.point_count; ++i) {
    const auto at = static_cast<std::size_t>(i * words_per_buffered_point);
    // Looks at the point as it was before the transformations: a point that was undefined from the
    // start is no error, though its coordinates are large.
    if (!is_defined(word_real(before[at]))) continue;
    bool beyond = false;
    for (int32_t c = 0; c < 3; ++c) {
      const float v = entry_real(b, i, c);
      // Written as "not less than" so that a NaN counts as beyond the limit too; the absolute
      // value covers the negative side.
      beyond = beyond || !(std::fabs(v) < huge_real);
    }
    if (!beyond) continue;
    std::array<double, 3> p{word_real(before[at]), word_real(before[at + 1]), word_real(before[at + 2])};
    // Worked again from the saved point, because the single-precision result may have overflowed
    // to infinity or missed the records skipped once x was too large.
    for (int32_t k = std::clamp(stack.count, 0, max_global_transformations) - 1; k >= 0; --k) {
      apply_record(stack.records[static_cast<std::size_t>(k)], rc.constants.degrees_to_radians, p[0], p[1], p[2]);
    }
    p = scaled_point(rc.settings.scaling, p);
    const double* beyond_at =
        std::find_if(p.begin(), p.end(), [](double v) { return !(std::fabs(v) < double{huge_real}); });
    stack.beyond_limit_told = true;
    // The first coordinate beyond the limit is told. If the double result lies within it although
    // the single-precision one did not, there is no such coordinate and HUGE_VAL is given.
    write_message(rc.io, beyond_limit_message(coordinate_limit, beyond_at == p.end() ? HUGE_VAL : *beyond_at));
    report_input_error(rc.io);
    return true;
  }
  return false;
}

// The record is the point count followed by the whole entry array, so it has the same length
// however few points it holds. Entries past the count are leftovers from earlier points, and
// readers must stop at the count.
int write_buffer_record(run_context& rc) {
  point_buffer& b = rc.points;
  std::array<int32_t, point_record_words> record{};
  record[0] = b.point_count;
  std::copy(b.entries.begin(), b.entries.end(), record.begin() + 1);
  // Raised before the write, so it stays raised when the write fails, and the points then stay in
  // the buffer. On success it is the number of the last record, the bound that read_records uses.
  ++b.point_record_number;
  const int32_t unit = unit_number(run_unit::point_file);
  const int status = rc.io.units.write_record_words(unit, b.point_record_number, record);
  if (status != io_ok) {
    report_write_error(rc.io, unit, status, 1);
    return status;
  }
  b.point_count = 0;
  return io_ok;
}

// Reads the records first_record onward and hands each valid entry to take.
template <typename take_entry>
int read_records(run_context& rc, int32_t first_record, take_entry&& take) {
  const int32_t unit = unit_number(run_unit::point_file);
  std::span<const int32_t> record;
  // Only records already written are visited; points still in the buffer are not seen until
  // flush_point_buffer or transform_buffered_points has run. A first_record beyond the last one
  // reads nothing and gives io_ok.
  for (int32_t n = std::max(first_record, 1); n <= rc.points.point_record_number; ++n) {
    int status = rc.io.units.view_record_words(unit, n, record);
    // A short record is turned into an error before its count and entries are read, which would
    // otherwise run past the end of the view.
    if (status == io_ok && record.size() < static_cast<std::size_t>(point_record_words)) status = io_bad_record;
    if (status != io_ok) {
      report_read_error(rc.io, unit, status, 1);
      return status;
    }
    const int32_t count = record[0];
    // The count comes from the file, so it is checked before it bounds the loop. This code and
    // point_output_too_short are returned without a message here, while a failed read has been
    // reported already.
    if (count < 0 || count > points_per_buffer) return point_record_corrupt;
    for (int32_t i = 0; i < count; ++i) {
      // The callback returns false when its arrays are full; reading stops there, and the entries
      // taken so far remain stored.
      if (!take(std::span<const int32_t, words_per_buffered_point>(
              record.data() + 1 + i * words_per_buffered_point, words_per_buffered_point))) {
        return point_output_too_short;
      }
    }
  }
  return io_ok;
}

}  // namespace

// A full stack refuses the record and stays unchanged, so the caller must look at the result or
// the transformation is lost.
bool push_global_transformation(global_transformation_stack& stack,
                                const global_transformation_record& record) {
  if (stack.count < 0 || stack.count >= max_global_transformations) return false;
  stack.records[static_cast<std::size_t>(stack.count)] = record;
  ++stack.count;
  return true;
}

// Resetting the flag as well lets the next part copy report its own first point beyond the limit.
void clear_global_transformations(global_transformation_stack& stack) {
  stack.count = 0;
  stack.beyond_limit_told = false;
}

std::array<float, 3> exchanged_point(const run_context& rc, const std::array<float, 3>& xyz) {
  const std::array<int32_t, 3> axes{rc.state.get_state_word(state_word::first_axis),
                                    rc.state.get_state_word(state_word::second_axis),
                                    rc.state.get_state_word(state_word::third_axis)};
  // Collects one bit for each axis from 1 to 3. Axes 1, 2 and 3 in any order give 0b1110; with 1,
  // 1, 3 the mask is 0b1010 and the point comes back unchanged.
  int32_t seen = 0;
  for (int32_t a : axes) seen |= a >= 1 && a <= 3 ? 1 << a : 0;
  if (seen != 0b1110) return xyz;
  std::array<float, 3> p{};
  // Here an axis number says where a coordinate goes, the reverse of scaled_point, where it says
  // where one comes from. With axes 2, 3, 1 the point (7, 8, 9) becomes (9, 7, 8).
  for (std::size_t d = 0; d < 3; ++d) p[static_cast<std::size_t>(axes[d] - 1)] = xyz[d];
  return p;
}

// Points are transformed and written only when the buffer fills. After the last point of a part,
// the rest needs transform_buffered_points while that part's transformations and number still
// hold.
int append_buffered_point(run_context& rc, float x, float y, float z, int32_t tag,
                          std::span<int32_t> part_records, int32_t part_number) {
  point_buffer& b = rc.points;
  if (b.point_count < 0 || b.point_count >= points_per_buffer) b.point_count = 0;
  const int32_t i = b.point_count;
  set_entry_real(b, i, 0, x);
  set_entry_real(b, i, 1, y);
  set_entry_real(b, i, 2, z);
  b.entries[static_cast<std::size_t>(i * words_per_buffered_point + 3)] = tag;
  ++b.point_count;
  // Until the buffer is full nothing can fail; errors of the transformation or the write show up
  // on the call that fills it.
  if (b.point_count < points_per_buffer) return io_ok;
  return transform_buffered_points(rc, part_records, part_number);
}

int transform_buffered_points(run_context& rc, std::span<int32_t> part_records, int32_t part_number) {
  point_buffer& b = rc.points;
  b.point_count = std::clamp(b.point_count, 0, points_per_buffer);
  // The copy must be taken before apply_stack, which overwrites the entries; the limit check needs
  // the original coordinates.
  const std::array<int32_t, words_per_buffered_point * points_per_buffer> before = b.entries;
  apply_stack(rc);
  scale_and_widen_extent(rc, part_records, part_number);
  // For typed input the error is told but the run goes on, so the record is still written. It is
  // dropped only when the report has ended the run.
  if (refuse_points_beyond_limit(rc, before) && rc.io.run_ended) return point_coordinate_beyond_limit;
  return write_buffer_record(rc);
}

// Writes the points as they stand, without transformation, scaling or extent; points that need
// those go through transform_buffered_points. An empty buffer writes no record.
int flush_point_buffer(run_context& rc) {
  point_buffer& b = rc.points;
  if (b.point_count <= 0) {
    b.point_count = 0;
    return io_ok;
  }
  b.point_count = std::min(b.point_count, points_per_buffer);
  return write_buffer_record(rc);
}

// Drops the buffered points but keeps point_record_number, so the records already written stay
// readable.
void reset_point_buffer(point_buffer& buffer) { buffer.point_count = 0; }

namespace {

// Stores the valid points of records first_record on, each coordinate as T
// (float, or the record's own 32-bit word).
template <class T>
int read_points_as(run_context& rc, std::span<T> x, std::span<T> y, std::span<T> z,
                   std::span<int32_t> tags, int32_t first_record, int32_t& count) {
  count = 0;
  // The shortest of the four arrays sets the limit, so one point too many is refused before any of
  // its values is stored.
  const std::size_t room = std::min({x.size(), y.size(), z.size(), tags.size()});
  return read_records(rc, first_record, [&](std::span<const int32_t, words_per_buffered_point> e) {
    const auto k = static_cast<std::size_t>(count);
    if (k >= room) return false;
    x[k] = std::bit_cast<T>(e[0]);
    y[k] = std::bit_cast<T>(e[1]);
    z[k] = std::bit_cast<T>(e[2]);
    tags[k] = e[3];
    // Raised after the whole point is stored, so on an error count still tells how many points are
    // complete.
    ++count;
    return true;
  });
}

}  // namespace

int read_point_records(run_context& rc, std::span<float> x, std::span<float> y, std::span<float> z,
                       std::span<int32_t> tags, int32_t first_record, int32_t& count) {
  return read_points_as(rc, x, y, z, tags, first_record, count);
}

// Hands over the coordinates as the stored 32-bit words, for callers that keep their reals in
// integer arrays.
int read_point_record_words(run_context& rc, std::span<int32_t> x, std::span<int32_t> y,
                            std::span<int32_t> z, std::span<int32_t> tags, int32_t first_record,
                            int32_t& count) {
  return read_points_as(rc, x, y, z, tags, first_record, count);
}

int read_point_tags(run_context& rc, std::span<int32_t> tags, int32_t first_record, int32_t& count) {
  count = 0;
  return read_records(rc, first_record, [&](std::span<const int32_t, words_per_buffered_point> e) {
    const auto k = static_cast<std::size_t>(count);
    if (k >= tags.size()) return false;
    tags[k] = e[3];
    ++count;
    return true;
  });
}

// The result keeps its sign, so a mirroring transformation makes it negative. One affine record
// that doubles every axis gives 8, and with global scales 1, 1, -1 the result is -8.
float global_volume_factor(const run_context& rc) {
  const global_transformation_stack& stack = rc.global_transforms;
  const int32_t records = std::clamp(stack.count, 0, max_global_transformations);
  float factor = 1.0f;
  for (int32_t k = 0; k < records; ++k) {
    const global_transformation_record& r = stack.records[static_cast<std::size_t>(k)];
    // Cylindrical and spherical records have no constant determinant and leave the factor as it
    // is. The shift of an affine record does not change volume, so words 10 to 12 are not used.
    if (r[0] != 1.0f) continue;
    const float det = r[1] * (r[5] * r[9] - r[6] * r[8]) - r[2] * (r[4] * r[9] - r[6] * r[7]) +
                      r[3] * (r[4] * r[8] - r[5] * r[7]);
    factor = factor * det;
  }
  const global_scaling& s = rc.settings.scaling;
  return factor * s.scale[0] * s.scale[1] * s.scale[2];
}

}  // namespace hf::run
