// Scratch record files: the files of a run bound to their units, the words of
// a quadratic shell, the orientation check and group mark of the brick file,
// and the part snapshots.
#include "run/scratch/scratch_record_files.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "run/messages/file_error_reports.h"
#include "run/run_context.h"
#include "run/units/unit_files.h"

namespace hf::run {
namespace {

bool is_marked(const element_record& r) { return (r[9] & group_orientation_mark) != 0; }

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
        report_write_error(rc.io, unit, status, end_run_after_report);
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
        report_read_error(rc.io, unit, status, end_run_after_report);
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

scratch_record_files::scratch_record_files(command_io& io)
    : shells(io, run_unit::shell_records),
      bricks(io, run_unit::element_records),
      quadratic_shells(io, run_unit::quadratic_shell_records),
      quadratic_bricks(io, run_unit::quadratic_element_records),
      boundary_records(io, run_unit::boundary_records),
      beams(io, run_unit::beam_records) {}

void reset_scratch_record_files(scratch_record_files& files) {
  files.shells.clear();
  files.bricks.clear();
  files.quadratic_shells.clear();
  files.quadratic_bricks.clear();
  files.boundary_records.clear();
  files.beams.clear();
}

record_layout<quadratic_shell_fields>::words_type record_layout<quadratic_shell_fields>::pack(
    const quadratic_shell_fields& f) {
  words_type w{};
  std::copy(f.nodes.begin(), f.nodes.end(), w.begin());
  w[8] = f.material;
  w[9] = f.second;
  for (std::size_t i = 0; i < 4; ++i) w[10 + i] = std::bit_cast<int32_t>(f.reals4[i]);
  w[14] = std::bit_cast<int32_t>(f.real5);
  w[15] = std::bit_cast<int32_t>(f.real6);
  w[16] = f.last;
  return w;
}

void record_layout<quadratic_shell_fields>::unpack(const words_type& w, quadratic_shell_fields& f) {
  std::copy(w.begin(), w.begin() + 8, f.nodes.begin());
  f.material = w[8];
  f.second = w[9];
  for (std::size_t i = 0; i < 4; ++i) f.reals4[i] = std::bit_cast<float>(w[10 + i]);
  f.real5 = std::bit_cast<float>(w[14]);
  f.real6 = std::bit_cast<float>(w[15]);
  f.last = w[16];
}

int brick_record_file::append(const element_record& record) {
  if (pending_group_mark_ == 0) return record_file::append(record);
  element_record marked = record;
  marked[9] |= group_orientation_mark;
  pending_group_mark_ = 0;
  return record_file::append(marked);
}

int brick_record_file::append_all(std::span<const element_record> records) {
  if (records.empty()) return io_ok;
  if (pending_group_mark_ != 0) {
    if (const int status = append(records.front()); status != io_ok) return status;
    records = records.subspan(1);
  }
  // element_record is an array of words: the records lie one after another.
  static_assert(sizeof(element_record) == element_record_words * sizeof(int32_t));
  return append_run({records.empty() ? nullptr : records.front().data(), records.size() * element_record_words},
                    static_cast<int32_t>(records.size()));
}

int brick_record_file::read_next_oriented(element_record& record, int32_t& flipped, std::span<const float> x,
                                          std::span<const float> y, std::span<const float> z) {
  std::span<const int32_t> words;
  const int status = view_next_words(words);
  if (words.size() < element_record_words) return status;
  element_record read;
  std::copy_n(words.begin(), element_record_words, read.begin());
  if (is_marked(read)) {
    float volume = 0.0f;
    if (element_signed_volume(read, x, y, z, volume)) orientation_decision_ = volume;
  }
  record = read;
  if (orientation_decision_ < 0.0f) {
    std::swap_ranges(record.begin(), record.begin() + 4, record.begin() + 4);
    flipped = 1;
  } else {
    flipped = 0;
  }
  return io_ok;
}

int brick_record_file::replace(int32_t n, const element_record& record) {
  if (n < 1 || n > size()) return io_ok;
  element_record old{};
  if (const int status = read_words(n, old); status != io_ok) return status;
  if (const int status = write_words(n, record); status != io_ok) return status;
  if (n == size()) {
    pending_group_mark_ = 1;
    return io_ok;
  }
  pending_group_mark_ = 0;
  if (!is_marked(old)) return io_ok;
  element_record next{};
  if (const int status = read_words(n + 1, next); status != io_ok) return status;
  next[9] |= group_orientation_mark;
  return write_words(n + 1, next);
}

int brick_record_file::read_all(std::vector<element_record>& table) {
  table.assign(static_cast<std::size_t>(size()), element_record{});
  for (int32_t n = 1; n <= size(); ++n) {
    if (const int status = read_words(n, table[static_cast<std::size_t>(n - 1)]); status != io_ok) return status;
  }
  return io_ok;
}

int brick_record_file::write_stretch(const std::vector<element_record>& table, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) {
    if (const int status = write_words(n, table[static_cast<std::size_t>(n - 1)]); status != io_ok) return status;
  }
  return io_ok;
}

bool brick_record_file::carries_mark(const element_record& r) { return is_marked(r); }
void brick_record_file::add_mark(element_record& r) { r[9] |= group_orientation_mark; }

void brick_record_file::clear() {
  record_file::clear();
  pending_group_mark_ = 0;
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
