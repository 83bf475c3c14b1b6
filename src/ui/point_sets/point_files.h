// Point files: plain text, one point a line, "x y z", "x y z w", "x y z flag"
// or "x y z w flag" (w a real that is ignored; flag 1, 2, 4, 8 the boundaries
// 1..4, summed). The layout is decided once from the first line. The writer
// puts "x y z flag" for every point of the surface object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/fitting/point_set_record.h"
#include "run/units/unit_files.h"

namespace hf::ui {

struct pick_context;

// The layout of a point file, from the fields of its first line.
enum class point_file_layout : int32_t {
  refused = 0,      // one, two or more than five fields: no point is read
  xyz = 1,          // three fields, or a blank first line
  xyz_weight = 2,   // four, the last containing "."
  xyz_flag = 3,     // four, the last without "."
  xyz_weight_flag = 4,  // five
};

// The layout that a first line selects (its first 80 characters).
[[nodiscard]] point_file_layout point_file_layout_of(std::string_view first_line);

// The file name of a panel field: the text stripped of the blanks around
// it, used as a plain path (no expansion of any kind). Empty for a blank
// field, and for a name that reaches beyond 80 characters or holds a NUL
// (a name cut to 80 could name another file).
[[nodiscard]] std::string point_file_name(std::string_view field_text);

// The lines of the named file that are not blank (the most points it can
// hold); 0 for an empty name or a file that does not exist, is not a regular
// file or cannot be opened.
[[nodiscard]] int32_t count_point_file_lines(std::string_view field_text);

// What a read of a point file gave: the points read (fewer than asked at an
// early end of file) and whether the file was refused (missing, not a
// regular file, failing open or read, a first line of a refused layout),
// in which case no point counts as read.
struct point_file_read {
  int32_t points = 0;
  bool failed = false;
};

// Reads up to m points of the named file into points n+1 .. n+m of the
// record, which the caller has grown by m. Values are separated by blanks or
// commas; a line holds one point (values beyond the layout are ignored, a
// line with too few or a value that is not a finite number is a read
// error); blank lines hold none. Only the boundary bits are set.
[[nodiscard]] point_file_read read_point_records(geometry::point_set_record record, int32_t n, int32_t m,
                                                 std::string_view field_text);

// Statuses of write_point_file: 0 written, else the failing step.
namespace point_file_write_status {
inline constexpr int32_t written = 0;
inline constexpr int32_t open_failed = 1;
inline constexpr int32_t write_failed = 2;
}  // namespace point_file_write_status

// What a write of a point file gave: its status and, when it failed, the
// file and why ("pts.dat: File too large").
struct point_file_write {
  int32_t status = point_file_write_status::written;
  std::string reason;
};

// Writes the first count points of the record that are in_surface to the
// named file, one "x y z flag" line each, as the grid files are written: a
// whole new file beside it that replaces it only once complete
// (run::unit_files::open_replacement_stream), so that a failed write (a
// full disk, the file size limit) leaves the file as it was. The name is a
// plain path: a name that names an existing entry other than a regular file
// is refused as a failing open, as is a file the run reads. A blank name
// writes nothing (written), an unusable one (see point_file_name) fails as
// the open.
[[nodiscard]] point_file_write write_point_file(run::unit_files& units, geometry::point_set_record record,
                                                int32_t count, std::string_view field_text);

// The panel's save: the points written, or the refusal told in the console
// with its reason, and a beep.
void save_point_file_from_panel(pick_context& pc, geometry::point_set_record record, std::string_view field_text);

// The reader of the panel: the points read, 0 with a beep when the file was
// refused.
[[nodiscard]] int32_t read_point_file(pick_context& pc, geometry::point_set_record record, int32_t n, int32_t m,
                                      std::string_view field_text);

}  // namespace hf::ui
