// Picture window records: definition from a stored description and the
// stored view rotation.
#include "ui/windows/picture_window_records.h"

#include <cmath>

namespace hf::ui {

namespace {

// Any setting other than 1 counts as off, so the flags stored through this are 0 or 1.
bool is_one(int32_t v) { return v == 1; }

view_rotation multiply(const view_rotation& a, const view_rotation& b) {
  view_rotation r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      // Row i of a times column j of b, so the product applied to a column vector turns it by b
      // first and then by a.
      for (int k = 0; k < 3; ++k) s += a[static_cast<std::size_t>(3 * i + k)] * b[static_cast<std::size_t>(3 * k + j)];
      r[static_cast<std::size_t>(3 * i + j)] = s;
    }
  return r;
}

}  // namespace

void define_picture_window(picture_windows& pw, int32_t n, const window_corners& c, const picture_settings& s) {
  // The first call resets every record, even when n is out of range, so whatever was put into them
  // earlier is lost.
  if (!pw.first_definition_done) {
    for (picture_window_record& r : pw.records) r = picture_window_record{};
    pw.current_picture_window = 0;
    pw.drawing_picture_window = 0;
    pw.first_definition_done = true;
  }
  if (n < 1 || n > picture_window_count) return;
  picture_window_record& r = pw.records[static_cast<std::size_t>(n)];
  r.linked_window = s[0];
  // Values outside the listed ones fall back to the first option: 0 or 5 gives 7 here and 11 on
  // the next line.
  r.option_7_to_9 = s[1] == 1 ? 8 : s[1] == 2 ? 9 : 7;
  r.option_11_to_14 = s[2] == 1 ? 12 : s[2] == 2 ? 13 : s[2] == 3 ? 14 : 11;
  r.option_10 = s[3] == 1 ? 10 : 0;
  r.surface_interiors_off = is_one(s[4]);
  r.poor_flag = is_one(s[5]);
  r.software_graphics = is_one(s[6]);
  r.grey_scale = is_one(s[7]);
  r.caption = is_one(s[8]);
  r.axis_triad = is_one(s[9]);
  r.reference_grid = is_one(s[10]);
  r.defined = 1;
  r.corners = c;
  // Defining a record discards its earlier turns, but window_id, waiting_link and is_stored_layout
  // are left as they were.
  r.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

// The entries must stay in the order in which define_picture_window reads them. Options are mapped
// back to their small numbers, so 13 becomes 2 and is read again as 13.
picture_settings stored_picture_settings(const picture_window_record& r) {
  return {r.linked_window,
          r.option_7_to_9 == 8 ? 1 : r.option_7_to_9 == 9 ? 2 : 0,
          r.option_11_to_14 >= 12 && r.option_11_to_14 <= 14 ? r.option_11_to_14 - 11 : 0,
          r.option_10 == 10 ? 1 : 0,
          r.surface_interiors_off != 0 ? 1 : 0,
          r.poor_flag != 0 ? 1 : 0,
          r.software_graphics,
          r.grey_scale,
          r.caption,
          r.axis_triad,
          r.reference_grid};
}

void rotate_picture_window_view(picture_windows& pw, int32_t n, int32_t axis, double degrees) {
  if (n < 1 || n > picture_window_count || axis < 1 || axis > 3) return;
  // atan2(1, 0) is a quarter turn in radians, so dividing by 90 gives radians per degree.
  const double a = degrees * std::atan2(1.0, 0.0) / 90.0;
  const double c = std::cos(a), s = std::sin(a);
  // The turn about a screen axis goes in front of the stored rotation, so the
  // elementary turns of the layout file, peeled from the right, read back in order.
  view_rotation r{1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (axis == 1) r = {1, 0, 0, 0, c, -s, 0, s, c};
  if (axis == 2) r = {c, 0, s, 0, 1, 0, -s, 0, c};
  if (axis == 3) r = {c, -s, 0, s, c, 0, 0, 0, 1};
  view_rotation& stored = pw.records[static_cast<std::size_t>(n)].rotation;
  // The order of the factors matters: a turn about x followed by one about z stores Rz Rx, and
  // each further call adds to what is stored.
  stored = multiply(r, stored);
}

// A record counts as soon as it has either a description or an open window, so one that was opened
// without being defined is in use as well.
bool picture_window_in_use(const picture_window_record& r) { return r.defined != 0 || r.window_id != 0; }

}  // namespace hf::ui
