// Scratch record files: append, read next, rewind and rewrite of the
// direct-access record files of a run, the orientation check and group mark of
// the element file, and the part snapshots of unit 17.
#include "run/scratch/scratch_record_files.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "run/messages/file_error_reports.h"
#include "run/run_context.h"
#include "run/units/unit_files.h"

namespace hf::run {
namespace {

constexpr int32_t stop_run = 1;

int write_words(run_context& rc, run_unit u, int32_t n, std::span<const int32_t> words) {
  const int status = rc.io.units.write_record_words(unit_number(u), n, words);
  if (status != io_ok) report_write_error(rc.io, unit_number(u), status, stop_run);
  return status;
}

int read_words(run_context& rc, run_unit u, int32_t n, std::span<int32_t> words) {
  const int status = rc.io.units.read_record_words(unit_number(u), n, words);
  if (status != io_ok) report_read_error(rc.io, unit_number(u), status, stop_run);
  return status;
}

int append_words(run_context& rc, run_unit u, record_file_counter& c, std::span<const int32_t> words) {
  ++c.record_count;
  return write_words(rc, u, c.record_count, words);
}

// Delivers the next record into words; false when there is none.
int read_next_words(run_context& rc, run_unit u, record_file_counter& c, std::span<int32_t> words,
                    bool& delivered) {
  delivered = false;
  if (c.read_cursor >= c.record_count) return io_ok;
  ++c.read_cursor;
  const int status = read_words(rc, u, c.read_cursor, words);
  delivered = status == io_ok;
  return status;
}

// Reads into a copy first, so that a failed read leaves the caller's record.
template <std::size_t words>
int read_next_into(run_context& rc, run_unit u, record_file_counter& c, std::array<int32_t, words>& record) {
  std::array<int32_t, words> read{};
  bool delivered = false;
  const int status = read_next_words(rc, u, c, read, delivered);
  if (delivered) record = read;
  return status;
}

int rewrite_words(run_context& rc, run_unit u, const record_file_counter& c, int32_t n,
                  std::span<const int32_t> words) {
  if (n < 1 || n > c.record_count) return io_ok;
  return write_words(rc, u, n, words);
}

using quadratic_shell_words = std::array<int32_t, quadratic_shell_record_words>;

quadratic_shell_words pack(const quadratic_shell_fields& f) {
  quadratic_shell_words w{};
  std::copy(f.nodes.begin(), f.nodes.end(), w.begin());
  w[8] = f.material;
  w[9] = f.second;
  for (std::size_t i = 0; i < 4; ++i) w[10 + i] = std::bit_cast<int32_t>(f.reals4[i]);
  w[14] = std::bit_cast<int32_t>(f.real5);
  w[15] = std::bit_cast<int32_t>(f.real6);
  w[16] = f.last;
  return w;
}

void unpack(const quadratic_shell_words& w, quadratic_shell_fields& f) {
  std::copy(w.begin(), w.begin() + 8, f.nodes.begin());
  f.material = w[8];
  f.second = w[9];
  for (std::size_t i = 0; i < 4; ++i) f.reals4[i] = std::bit_cast<float>(w[10 + i]);
  f.real5 = std::bit_cast<float>(w[14]);
  f.real6 = std::bit_cast<float>(w[15]);
  f.last = w[16];
}

bool is_marked(const element_record& r) { return (r[9] & group_orientation_mark) != 0; }

// Signed volume of the element over the coordinate arrays; false when a node
// number is outside them.
bool element_signed_volume(const element_record& r, std::span<const float> x, std::span<const float> y,
                           std::span<const float> z, float& volume) {
  std::array<float, 8> cx{}, cy{}, cz{};
  for (std::size_t i = 0; i < 8; ++i) {
    const int64_t node = r[i];
    if (node < 1 || static_cast<std::size_t>(node) > std::min({x.size(), y.size(), z.size()})) return false;
    const auto k = static_cast<std::size_t>(node - 1);
    cx[i] = x[k];
    cy[i] = y[k];
    cz[i] = z[k];
  }
  volume = hexahedron_centre_signed_volume(cx, cy, cz);
  return true;
}

// Part snapshots: the arrays of the first group hold n words, those of the
// second m words.
int save_snapshot(run_context& rc, std::initializer_list<std::span<const int32_t>> first, int32_t n,
                  std::initializer_list<std::span<const int32_t>> second, int32_t m) {
  if (n <= 0) return io_ok;
  for (auto a : first) if (a.size() < static_cast<std::size_t>(n)) return snapshot_array_too_short;
  for (auto b : second) if (m > 0 && b.size() < static_cast<std::size_t>(m)) return snapshot_array_too_short;
  const int32_t unit = unit_number(run_unit::part_snapshots);
  if (const int status = rc.io.units.rewind(unit); status != io_ok) report_rewind_error(rc.io, unit, status, 0);
  std::array<int32_t, snapshot_record_words> buffer{};
  auto save_array = [&](std::span<const int32_t> a, int32_t length) {
    int32_t done = 0;
    do {
      const int32_t chunk = std::clamp(length - done, 0, snapshot_record_words);
      buffer.fill(0);
      std::copy_n(a.begin() + done, chunk, buffer.begin());
      const int status = rc.io.units.write_sequential_record(unit, std::as_bytes(std::span(buffer)));
      if (status != io_ok) {
        report_write_error(rc.io, unit, status, stop_run);
        return status;
      }
      done += chunk;
    } while (done < length);
    return io_ok;
  };
  for (auto a : first) if (const int s = save_array(a, n); s != io_ok) return s;
  for (auto b : second) if (const int s = save_array(b, m); s != io_ok) return s;
  return io_ok;
}

int restore_snapshot(run_context& rc, std::initializer_list<std::span<int32_t>> first, int32_t n,
                     std::initializer_list<std::span<int32_t>> second, int32_t m) {
  if (n <= 0) return io_ok;
  for (auto a : first) if (a.size() < static_cast<std::size_t>(n)) return snapshot_array_too_short;
  for (auto b : second) if (m > 0 && b.size() < static_cast<std::size_t>(m)) return snapshot_array_too_short;
  const int32_t unit = unit_number(run_unit::part_snapshots);
  if (const int status = rc.io.units.rewind(unit); status != io_ok) report_rewind_error(rc.io, unit, status, 0);
  std::array<int32_t, snapshot_record_words> buffer{};
  auto restore_array = [&](std::span<int32_t> a, int32_t length) {
    int32_t done = 0;
    do {
      const int32_t chunk = std::clamp(length - done, 0, snapshot_record_words);
      int64_t bytes = 0;
      int status = rc.io.units.read_sequential_record(unit, std::as_writable_bytes(std::span(buffer)), bytes);
      if (status == io_ok && bytes != static_cast<int64_t>(sizeof buffer)) status = io_short_record;
      if (status != io_ok) {
        report_read_error(rc.io, unit, status, stop_run);
        return status;
      }
      std::copy_n(buffer.begin(), chunk, a.begin() + done);
      done += chunk;
    } while (done < length);
    return io_ok;
  };
  for (auto a : first) if (const int s = restore_array(a, n); s != io_ok) return s;
  for (auto b : second) if (const int s = restore_array(b, m); s != io_ok) return s;
  return io_ok;
}

}  // namespace

void reset_scratch_record_counters(scratch_record_counters& counters) {
  const float decision = counters.orientation_decision;
  counters = scratch_record_counters{};
  counters.orientation_decision = decision;
}

// Unit 16.
int append_unit16_record(run_context& rc, const quadratic_element_record& record) {
  return append_words(rc, run_unit::quadratic_element_records, rc.scratch.quadratic_elements, record);
}
int read_next_unit16_record(run_context& rc, quadratic_element_record& record) {
  return read_next_into(rc, run_unit::quadratic_element_records, rc.scratch.quadratic_elements, record);
}
void rewind_unit16_records(run_context& rc) { rc.scratch.quadratic_elements.read_cursor = 0; }
int rewrite_unit16_record(run_context& rc, int32_t n, const quadratic_element_record& record) {
  return rewrite_words(rc, run_unit::quadratic_element_records, rc.scratch.quadratic_elements, n, record);
}

// Unit 14.
int append_unit14_record(run_context& rc, const quadratic_shell_fields& fields) {
  return append_words(rc, run_unit::quadratic_shell_records, rc.scratch.quadratic_shells, pack(fields));
}
int read_next_unit14_record(run_context& rc, quadratic_shell_fields& fields) {
  quadratic_shell_words w = pack(fields);
  const int status = read_next_into(rc, run_unit::quadratic_shell_records, rc.scratch.quadratic_shells, w);
  unpack(w, fields);
  return status;
}
void rewind_unit14_records(run_context& rc) { rc.scratch.quadratic_shells.read_cursor = 0; }
int rewrite_unit14_record(run_context& rc, int32_t n, const quadratic_shell_fields& fields) {
  return rewrite_words(rc, run_unit::quadratic_shell_records, rc.scratch.quadratic_shells, n, pack(fields));
}

// Unit 9.
int append_unit9_record(run_context& rc, const element_record& record) {
  scratch_record_counters& s = rc.scratch;
  if (s.pending_group_mark == 0) return append_words(rc, run_unit::element_records, s.elements, record);
  element_record marked = record;
  marked[9] |= group_orientation_mark;
  s.pending_group_mark = 0;
  return append_words(rc, run_unit::element_records, s.elements, marked);
}

int read_next_unit9_record(run_context& rc, element_record& record, int32_t& flipped, std::span<const float> x,
                           std::span<const float> y, std::span<const float> z) {
  scratch_record_counters& s = rc.scratch;
  element_record read{};
  bool delivered = false;
  const int status = read_next_words(rc, run_unit::element_records, s.elements, read, delivered);
  if (!delivered) return status;
  if (is_marked(read)) {
    float volume = 0.0f;
    if (element_signed_volume(read, x, y, z, volume)) s.orientation_decision = volume;
  }
  record = read;
  if (s.orientation_decision < 0.0f) {
    std::swap_ranges(record.begin(), record.begin() + 4, record.begin() + 4);
    flipped = 1;
  } else {
    flipped = 0;
  }
  return io_ok;
}

int read_next_unit9_record_raw(run_context& rc, element_record& record) {
  return read_next_into(rc, run_unit::element_records, rc.scratch.elements, record);
}

int replace_unit9_record(run_context& rc, int32_t n, const element_record& record) {
  scratch_record_counters& s = rc.scratch;
  if (n < 1 || n > s.elements.record_count) return io_ok;
  element_record old{};
  if (const int status = read_words(rc, run_unit::element_records, n, old); status != io_ok) return status;
  if (const int status = write_words(rc, run_unit::element_records, n, record); status != io_ok) return status;
  if (n == s.elements.record_count) {
    s.pending_group_mark = 1;
    return io_ok;
  }
  s.pending_group_mark = 0;
  if (!is_marked(old)) return io_ok;
  element_record next{};
  if (const int status = read_words(rc, run_unit::element_records, n + 1, next); status != io_ok) return status;
  next[9] |= group_orientation_mark;
  return write_words(rc, run_unit::element_records, n + 1, next);
}

void rewind_unit9_records(run_context& rc) { rc.scratch.elements.read_cursor = 0; }

// Unit 18.
int append_unit18_record(run_context& rc, const boundary_record& record) {
  return append_words(rc, run_unit::boundary_records, rc.scratch.boundary_records, record);
}
int read_next_unit18_record(run_context& rc, boundary_record& record) {
  return read_next_into(rc, run_unit::boundary_records, rc.scratch.boundary_records, record);
}
void rewind_unit18_records(run_context& rc) { rc.scratch.boundary_records.read_cursor = 0; }
int rewrite_unit18_record(run_context& rc, int32_t n, const boundary_record& record) {
  return rewrite_words(rc, run_unit::boundary_records, rc.scratch.boundary_records, n, record);
}

// Unit 8.
int append_unit8_record(run_context& rc, const shell_record& record) {
  return append_words(rc, run_unit::shell_records, rc.scratch.shells, record);
}
int read_next_unit8_record(run_context& rc, shell_record& record) {
  return read_next_into(rc, run_unit::shell_records, rc.scratch.shells, record);
}
void rewind_unit8_records(run_context& rc) { rc.scratch.shells.read_cursor = 0; }
int rewrite_unit8_record(run_context& rc, int32_t n, const shell_record& record) {
  return rewrite_words(rc, run_unit::shell_records, rc.scratch.shells, n, record);
}

float hexahedron_centre_signed_volume(const std::array<float, 8>& x, const std::array<float, 8>& y,
                                      const std::array<float, 8>& z) {
  // Reference corners of the cube [-1, 1]^3 in the corner numbering above.
  static constexpr std::array<float, 8> xi{-1, 1, 1, -1, -1, 1, 1, -1};
  static constexpr std::array<float, 8> eta{-1, -1, 1, 1, -1, -1, 1, 1};
  static constexpr std::array<float, 8> zeta{-1, -1, -1, -1, 1, 1, 1, 1};
  // Jacobian at the centre: the derivatives of the trilinear map there.
  std::array<std::array<float, 3>, 3> j{};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::array<float, 3> p{x[i], y[i], z[i]};
    for (std::size_t c = 0; c < 3; ++c) {
      j[0][c] = j[0][c] + xi[i] * p[c];
      j[1][c] = j[1][c] + eta[i] * p[c];
      j[2][c] = j[2][c] + zeta[i] * p[c];
    }
  }
  for (auto& row : j) for (float& v : row) v = v * 0.125f;
  const float det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                    j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                    j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  return 8.0f * det;  // weight of the one centre point
}

int save_part_snapshot_3d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                          std::span<const int32_t> a3, std::span<const int32_t> a4, int32_t n,
                          std::span<const int32_t> b1, std::span<const int32_t> b2, std::span<const int32_t> b3,
                          int32_t m) {
  return save_snapshot(rc, {a1, a2, a3, a4}, n, {b1, b2, b3}, m);
}
int restore_part_snapshot_3d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2, std::span<int32_t> a3,
                             std::span<int32_t> a4, int32_t n, std::span<int32_t> b1, std::span<int32_t> b2,
                             std::span<int32_t> b3, int32_t m) {
  return restore_snapshot(rc, {a1, a2, a3, a4}, n, {b1, b2, b3}, m);
}
int save_part_snapshot_2d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                          std::span<const int32_t> a3, int32_t n, std::span<const int32_t> b1,
                          std::span<const int32_t> b2, int32_t m) {
  return save_snapshot(rc, {a1, a2, a3}, n, {b1, b2}, m);
}
int restore_part_snapshot_2d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2, std::span<int32_t> a3,
                             int32_t n, std::span<int32_t> b1, std::span<int32_t> b2, int32_t m) {
  return restore_snapshot(rc, {a1, a2, a3}, n, {b1, b2}, m);
}

}  // namespace hf::run
