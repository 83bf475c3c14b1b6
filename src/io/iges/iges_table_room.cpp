// IGES table room and NURBS scratch files: growth in steps of at least 10000
// parameter words and 700 directory words, records of 512 doubles.
#include "io/iges/iges_table_room.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "run/units/unit_files.h"

namespace hf::io {
namespace {

using geometry::iges_scratch_record_bytes;
using geometry::iges_scratch_record_doubles;

// Each call begins on a new record and cuts the values into pieces of 512. With last_record 4,
// 1200 doubles go to records 5, 6 and 7 as 512, 512 and 176, giving first 5 and last 7. Empty
// values write nothing and give last = first - 1. last_record moves on only after a record is
// written, so after a failure it still counts the ones before it.
bool write_doubles(run::unit_files& units, int32_t unit, std::span<const double> values, int32_t& last_record,
                   int32_t& first, int32_t& last) {
  first = last_record + 1;
  std::size_t done = 0;
  while (done < values.size()) {
    const std::size_t n = std::min<std::size_t>(iges_scratch_record_doubles, values.size() - done);
    const auto bytes = std::as_bytes(values.subspan(done, n));
    if (units.write_record(unit, last_record + 1, bytes) != run::io_ok) return false;
    ++last_record;
    done += n;
  }
  last = last_record;
  return true;
}

// The size of values decides how many records are read and how long the last one is, so it must
// match the size written. Pieces read before a failure stay in values.
bool read_doubles(run::unit_files& units, int32_t unit, std::span<double> values, int32_t first) {
  std::size_t done = 0;
  int64_t record = first;
  while (done < values.size()) {
    const std::size_t n = std::min<std::size_t>(iges_scratch_record_doubles, values.size() - done);
    if (units.read_record(unit, record++, std::as_writable_bytes(values.subspan(done, n))) != run::io_ok) return false;
    done += n;
  }
  return true;
}

}  // namespace

bool ensure_iges_parameter_room(run::run_context& run, geometry::iges_table_positions& p, int64_t n) {
  if (n < 0) return false;
  p.parameter_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_parameters) - 1;
  if (p.used_parameter_words + n > p.parameter_capacity) {
    // The step is at least n, which is enough because the used words do not exceed the capacity.
    // With length 20001, 19990 words used and n = 50, the need of 20040 passes the capacity of
    // 20000 and the length becomes 30001.
    const int64_t length = run.ws.get_ws_array_length(run::ws_slot::iges_parameters) +
                           std::max(n, iges_parameter_growth);
    if (length > INT32_MAX / 2 || !run.ws.resize_ws_array(run::ws_slot::iges_parameters, length)) return false;
    p.parameter_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_parameters) - 1;
  }
  geometry::refresh_iges_pointers(run.ws, p);
  return true;
}

bool ensure_iges_directory_room(run::run_context& run, geometry::iges_table_positions& p, int64_t n) {
  // Here the capacity is the whole array length, with no word held back.
  p.directory_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_entities);
  if (p.used_directory_words + n > p.directory_capacity) {
    const int64_t length = p.directory_capacity + std::max(n, iges_directory_growth);
    if (length > INT32_MAX / 2 || !run.ws.resize_ws_array(run::ws_slot::iges_entities, length)) return false;
    p.directory_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_entities);
  }
  geometry::refresh_iges_pointers(run.ws, p);
  return true;
}

bool open_iges_scratch_files(run::run_context& run, geometry::iges_model_state& m) {
  // Opening again would set the record counters back to 0, and later writes would land on records
  // already in use.
  if (m.scratch_files_open) return true;
  auto& units = run.io.units;
  const int32_t knots = run::unit_number(run::run_unit::nurbs_knots);
  const int32_t points = run::unit_number(run::run_unit::nurbs_points);
  if (units.open_scratch(knots, run::unit_form::unformatted, run::unit_access::direct, iges_scratch_record_bytes) !=
      run::io_ok)
    return false;
  if (units.open_scratch(points, run::unit_form::unformatted, run::unit_access::direct, iges_scratch_record_bytes) !=
      run::io_ok) {
    (void)units.close(knots);
    return false;
  }
  m.scratch_files_open = true;
  m.last_knot_record = 0;
  m.last_point_record = 0;
  return true;
}

bool write_iges_scratch_doubles(run::run_context& run, geometry::iges_model_state& m, std::span<const double> knots,
                                std::span<const double> points, std::array<int32_t, 4>& records) {
  // Collected apart, so the caller's records change only when both writes succeed. The record
  // counters do not go back: if the points fail, the knot records stay counted and the next write
  // goes after them.
  std::array<int32_t, 4> r{};
  if (!write_doubles(run.io.units, run::unit_number(run::run_unit::nurbs_knots), knots, m.last_knot_record, r[0],
                     r[1]))
    return false;
  if (!write_doubles(run.io.units, run::unit_number(run::run_unit::nurbs_points), points, m.last_point_record, r[2],
                     r[3]))
    return false;
  records = r;
  return true;
}

bool read_iges_scratch_doubles(run::run_context& run, std::span<double> knots, std::span<double> points,
                               const std::array<int32_t, 4>& records) {
  // Only the first record of each file is used; the lengths come from the spans. The points are
  // not read when the knots fail.
  return read_doubles(run.io.units, run::unit_number(run::run_unit::nurbs_knots), knots, records[0]) &&
         read_doubles(run.io.units, run::unit_number(run::run_unit::nurbs_points), points, records[2]);
}

}  // namespace hf::io
