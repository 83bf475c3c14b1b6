// GRD file records: the record writer of both forms (formatted lines, or
// unformatted records framed by their little-endian byte count), the file
// header, the subgrid table, topology sections, array records and the
// variable catalogue that gives records their codes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/tasclib/tasclib.h"
#include "run/units/unit_files.h"

namespace hf::io::tasclib {

// Catalogue codes of the section headers.
inline constexpr int32_t regions_code = 105;
inline constexpr int32_t subgrid_topology_code = 107;
inline constexpr int32_t interface_topology_code = 108;
inline constexpr int32_t unnamed_field_code = 50;
inline constexpr int32_t coordinate_record_length = 100000;
// The significant digits of a real of a formatted record (1PE14.7).
inline constexpr int grd_real_digits = 8;

// Writes the records of one library file. Formatted: one line a record.
// Unformatted: a 4-byte little-endian byte count, the bytes, the count
// again; INTEGER int32 and REAL IEEE binary32, both little-endian. The first
// failure is kept in status and later records are not written.
class record_writer {
public:
  record_writer(run::unit_files& units, int32_t unit, bool formatted) : units_(units), unit_(unit), formatted_(formatted) {}

  bool formatted() const { return formatted_; }
  int status() const { return status_; }

  // A record of integers: a line of the values, each after a blank, or one
  // INTEGER record.
  void integers(std::span<const int32_t> values);
  void integers(std::initializer_list<int32_t> values) { integers(std::span<const int32_t>(values.begin(), values.size())); }
  // A formatted line as it stands (edit-descriptor records).
  void line(std::string_view text);
  // An unformatted record built from pieces.
  struct bytes {
    std::vector<unsigned char> data;
    bytes& integer(int32_t v);
    bytes& real(float v);
    bytes& text(std::string_view s);
  };
  void record(const bytes& b);

private:
  run::unit_files& units_;
  int32_t unit_;
  bool formatted_;
  int status_ = 0;
};

// (1P,Ew.d): one digit before the point, right-justified in w columns.
[[nodiscard]] std::string format_scientific(float x, int width, int decimals);
// An integer in width columns; one too wide for them gets a blank and all
// its digits, so that no field is lost to asterisks.
[[nodiscard]] std::string fortran_integer(int64_t v, int width);
void append_integer_field(std::string& line, int64_t v, int width);
void append_scientific(std::string& line, float x, int width, int decimals);
// (Fw.d) right-justified.
[[nodiscard]] std::string format_fixed(float x, int width, int decimals);

// The variable catalogue: the code of a name (0 when not catalogued) and the
// name of a code (blank when none).
[[nodiscard]] int32_t catalogue_code(std::string_view name);
[[nodiscard]] std::string_view catalogue_name(int32_t code);

// 0 success, 1 a write failed.
[[nodiscard]] int write_grd_header(record_writer& w);
[[nodiscard]] int write_subgrid_table(tasclib& t, record_writer& w, std::string_view ftype);
[[nodiscard]] int write_topology_section(tasclib& t, record_writer& w, std::string_view ftype);
[[nodiscard]] int write_restart_header(record_writer& w, std::string_view producer, int32_t ni, int32_t nj,
                                       int32_t nk);

// An array record of the values over bounds (lo, hi pairs, irank of them
// 0, 2, 4 or 6) of an array with the declared extents; name given (not
// empty) for the code 50 of an uncatalogued field.
[[nodiscard]] int RFOUT(tasclib& t, record_writer& w, std::span<const float> a, std::string_view name, int32_t icode,
                        int32_t irank, const std::array<int32_t, 6>& bounds, const std::array<int32_t, 3>& declared,
                        int32_t nprec);

}  // namespace hf::io::tasclib
