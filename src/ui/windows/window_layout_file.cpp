// Window layout file: default placement, reading the saved placement back
// (keyword lines, six short integers, settings digits, rotation lines) and
// writing it on request.
#include "ui/windows/window_layout_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>

#include "run/messages/file_error_reports.h"
#include "ui/windows/child_window_placement.h"

namespace hf::ui {

namespace {

// Computes, restores, checks and writes window placements, held as inclusive client corners x1,
// x2, y1, y2 with y upward. The default placement also sets the minimum sizes, which the reader
// leaves alone, so it runs before a saved file is read over it. The reader replaces the entries
// its lines name; fitting then falls back to the default placement when a standard window leaves
// the screen, and moves the child picture windows last, against the final standard ones. Saving
// turns the same state back into the keyword lines that the reader accepts.
window_corners& corners_of(window_layout& l, int32_t kind) {
  return l.registry.geometry[static_cast<std::size_t>(kind)];
}

bool all_zero(const window_corners& c) { return c.x1 == 0 && c.x2 == 0 && c.y1 == 0 && c.y2 == 0; }

// The file order is x1, x2, y1, y2, not point by point. The two minimum sizes that follow are
// dropped.
window_corners corners_from(const std::array<int32_t, 6>& n) { return {n[0], n[1], n[2], n[3]}; }

// Six columns leave a blank before a value of up to five characters, the longest word
// parse_short_integer accepts.
std::string six_numbers(const window_corners& c, const window_min_size& m) {
  char text[64];
  std::snprintf(text, sizeof text, "%6d%6d%6d%6d%6d%6d", c.x1, c.x2, c.y1, c.y2, m.width, m.height);
  return text;
}

// Reads the rotation lines that follow an applied picture-window line; returns
// the first line that is not one (empty at the end of the file).
bool read_line(std::FILE* file, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    // Tells a blank line, which returns true with empty text, from the end of the file.
    any = true;
    if (c == '\n') break;
    // Characters past the limit are read and dropped, so the next call starts at a real line
    // start.
    if (line.size() < layout_line_chars) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// Tests the raw line, since normalise_layout_line blanks out a line without '='. The prefix is
// lower case with one blank, as window_layout_lines writes it.
bool is_rotation_line(const std::string& line) {
  return line.size() >= 3 && line[0] == 'r' && (line[1] == 'x' || line[1] == 'y' || line[1] == 'z') &&
         line[2] == ' ';
}

bool parse_angle(std::string_view text, double& value) {
  const std::string s(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  // Rejects text without a number, a value outside the range of double, and the "inf" and "nan"
  // that strtod accepts.
  if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
  // Only blanks, commas and tabs may follow the number: "12.5 ," passes, "12.5deg" does not.
  return std::all_of(static_cast<const char*>(end), begin + s.size(), [](char c) { return c == ' ' || c == ',' || c == '\t'; });
}

}  // namespace

void default_slice_window_geometry(const slice_window_geometry_store& store, int32_t& x, int32_t& y,
                                   int32_t& width, int32_t& height) {
  x = store.default_x;
  y = store.default_y;
  width = height = slice_window_side;
}

void slice_window_geometry(slice_window_geometry_store& store, int32_t& x, int32_t& y, int32_t& width,
                           int32_t& height, int mode) {
  // Mode 0 asks for the geometry, any other mode stores the arguments. Asking while nothing is
  // stored also stores the default, so a default changed later has no effect until stored is
  // cleared.
  if (mode == 0 && store.stored) {
    x = store.x;
    y = store.y;
    width = store.width;
    height = store.height;
    return;
  }
  if (mode == 0) default_slice_window_geometry(store, x, y, width, height);
  store.x = x;
  store.y = y;
  store.width = width;
  store.height = height;
  store.stored = true;
}

std::string layout_file_name(std::string_view home) {
  while (!home.empty() && (home.back() == '/' || home.back() == '\\')) home.remove_suffix(1);
  // A home of "/" is stripped to nothing and still gives a path in the root folder.
  return std::string(home) + "/.hfwindowsizes";
}

// Works from the left column outward: the physical window (9) at the bottom left, the command
// window (1) above it, the computational window (8) at the top right and the panel (5) below that.
// The return value is S as first computed, at least 150, even when the left column is resized
// afterwards.
int32_t place_default_windows(window_layout& layout, const screen_metrics& m, int32_t proposed_size) {
  window_registry& reg = layout.registry;
  const int32_t W = m.screen_width, H = m.screen_height, b = m.frame_side, t = m.title_height;
  const int32_t pm = m.panel_margin, cw = m.char_width, ch = m.char_height;

  for (int32_t k : {1, 2}) reg.min_size[static_cast<std::size_t>(k)] = {578, 108};
  for (int32_t k : {3, 4}) reg.min_size[static_cast<std::size_t>(k)] = {339 - b, 325 - b};
  for (int32_t k : {5, 6, 7}) reg.min_size[static_cast<std::size_t>(k)] = {340, 326};
  for (int32_t k : {8, 9, 11}) reg.min_size[static_cast<std::size_t>(k)] = {180, 180};
  const int32_t L = std::max(15 * pm + 17 * ch, 4 * cw + 7 * pm + 100);
  // Width follows from height by the same terms as the default corners of kind 10 below. With ch =
  // 16, cw = 8 and pm = 3, L is 317 and the width 317 - 64 - 12 + 168 = 409.
  reg.min_size[10] = {L - 4 * ch - 4 * pm + 21 * cw, L};

  // Neighbouring frames share a border's width (the next client area starts
  // b + 1 past the last one), but the command window, raised over Physical,
  // also leaves Physical's caption of t free.
  const int32_t caption_gap = t + b + 1;
  // The second bound keeps the panel's 340 columns free, the third the command window's 108 rows.
  // For a 1280 by 1024 screen with b = 4 and t = 20 they are 926 and 862, so a proposed 585
  // stands. The floor of 150 wins even where that room is missing.
  const int32_t S = std::max(150, std::min({proposed_size, W - 3 * b - 342, H - 2 * b - t - 109 - caption_gap}));
  window_corners& e1 = corners_of(layout, 1);
  window_corners& e5 = corners_of(layout, 5);
  window_corners& e8 = corners_of(layout, 8);
  window_corners& e9 = corners_of(layout, 9);
  e9 = {b, b + S - 1, b, b + S - 1};
  corners_of(layout, 10) = {b, e9.y2 - 4 * pm - 4 * ch + 21 * cw, b, e9.y2};
  e1.x1 = b;
  e1.x2 = std::max(b + 577, e9.x2);
  e1.y2 = H - b - t - 2;
  // The corners are inclusive, so y2 - 107 keeps 108 rows when the space above the physical window
  // is too low.
  e1.y1 = std::min(e9.y2 + caption_gap, e1.y2 - 107);
  e8.x1 = b + e1.x2 + 1;
  e8.x2 = W - b - 2;
  e8.y2 = H - b - t - 2;
  // Makes the window square from its width alone; its lower edge may reach too far down, which the
  // test on the panel below catches.
  e8.y1 = e8.y2 - (e8.x2 - e8.x1);
  e5.x2 = e8.x2;
  e5.x1 = std::min(b + e9.x2 + 1, e5.x2 - 339);
  e5.y1 = b;
  // The panel gets the height left under window 8, but at least 326 rows. When that minimum wins,
  // the two overlap and the next test is true.
  e5.y2 = std::max(e8.y1 - t - b - 1, e5.y1 + 325);
  if (e5.y2 > e8.y1 - t - b - 1) {
    // The panel would reach into the computational window: shrink the left column.
    e8.y1 = e5.y2 + t + b + 1;
    e8.x1 = e8.x2 - (e8.y2 - e8.y1);
    e1.x2 = e8.x1 - b - 1;
    // The largest side extent that stays left of both the panel at its least width and window 8,
    // and below a command window of 108 rows. On the 1280 by 1024 screen above, window 8 now
    // starts at x = 630, so d = min(630 - 5 - 4, 862) = 621 and window 9 spans 4 to 625.
    const int32_t d = std::min(std::min(e5.x2 - 339, e8.x1) - b - 1 - e9.x1, e1.y2 - 107 - caption_gap - e9.y1);
    e9.x2 = e9.x1 + d;
    e9.y2 = e9.y1 + d;
    e1.y1 = e9.y2 + caption_gap;
    e5.x1 = b + e9.x2 + 1;
  }
  // Kinds that share a place are copied after the adjustment above; earlier copies would keep the
  // old corners.
  corners_of(layout, 2) = e1;
  corners_of(layout, 6) = e5;
  corners_of(layout, 7) = e5;
  // Kinds 4 and 3 lie in the panel's area, shifted towards its lower right and upper left, so
  // neither hides the other completely. With the panel at 340 by 326, kind 3 gets exactly its
  // minimum of 339 - b by 325 - b.
  corners_of(layout, 4) = {b + e5.x1 - 1, e5.x2, e5.y1, e5.y2 - b - 1};
  corners_of(layout, 3) = {e5.x1, e5.x2 - b - 1, b + e5.y1 + 1, e5.y2};
  corners_of(layout, 11) = {e8.x1, e8.x2 - b, e8.y1, e8.y2 - b};

  // The slice window in the top right corner, its frame's top border inside
  // the area; where it reaches over the command window it stands below that
  // window's caption.
  layout.slice.default_x = W - b - slice_window_side;
  layout.slice.default_y = H - t - b - slice_window_side;
  // The frame's top, default_y + side - 1 + b + t, then equals e1.y2, the command window's top
  // client row.
  if (layout.slice.default_x - b <= e1.x2 + b) layout.slice.default_y = e1.y2 - t - b - slice_window_side + 1;
  return S;
}

int32_t init_default_layout(window_layout& layout, const screen_metrics& m, int32_t proposed_size) {
  const int32_t S = place_default_windows(layout, m, proposed_size);
  picture_settings settings{};
  settings[6] = settings[8] = settings[9] = 1;  // software graphics, caption, axis triad
  // Window 1 is held twice, as registry kind 9 and as picture record 1; both start with the same
  // corners.
  define_picture_window(layout.pictures, 1, layout.registry.geometry[9], settings);
  return S;
}

bool window_fits_area(const window_corners& c, const screen_metrics& m) {
  // Adds the frame on every side and the title on top. Pixels count from 0, hence the strict upper
  // bounds: with a width of 1280 and b = 4, x2 may be at most 1275.
  return c.x1 - m.frame_side >= 0 && c.y1 - m.frame_side >= 0 && c.x2 + m.frame_side < m.screen_width &&
         c.y2 + m.frame_side + m.title_height < m.screen_height;
}

bool placement_fits_area(const window_layout& layout, const screen_metrics& m) {
  // Record 1 is tested besides kind 9, because a "physical1" line in the file sets the record
  // without the registry entry.
  if (!window_fits_area(layout.pictures.records[1].corners, m)) return false;
  // Kinds 2, 6 and 7 are left out: the default placement and the reader both give them the corners
  // of 1 and 5.
  for (int32_t kind : {1, 3, 4, 5, 8, 9, 10, 11})
    if (!window_fits_area(layout.registry.geometry[static_cast<std::size_t>(kind)], m)) return false;
  return true;
}

bool placement_is_usable(const window_registry& reg, const screen_metrics& m) {
  for (int32_t kind : {1, 5, 8, 9}) {
    const window_corners& c = reg.geometry[static_cast<std::size_t>(kind)];
    const window_min_size& least = reg.min_size[static_cast<std::size_t>(kind)];
    const bool picture = kind == 8 || kind == 9;
    // Picture windows are held to the least placed side instead of their registry minimum; the
    // other two kinds use the registry.
    const int32_t least_width = picture ? least_placed_picture_side : least.width;
    const int32_t least_height = picture ? least_placed_picture_side : least.height;
    if (c.x2 - c.x1 + 1 < least_width || c.y2 - c.y1 + 1 < least_height || !window_fits_area(c, m)) return false;
  }
  return true;
}

namespace {

using platform::window::frame_box;

// The frame of a window at client corners c (y upward from the bottom of
// the screen) in the screen's pixels from its top left corner.
frame_box frame_of_corners(const window_corners& c, const screen_metrics& m) {
  const int b = m.frame_side, t = m.title_height;
  // Flips y and adds the borders. With height 1024, b = 4 and t = 20, corners 4 to 625 both ways
  // give left 0, top 1023 - 625 - 24 = 374, width 630 and height 650, ending at the screen's last
  // row.
  return {c.x1 - b, (m.screen_height - 1 - c.y2) - t - b, c.x2 - c.x1 + 1 + 2 * b, c.y2 - c.y1 + 1 + t + 2 * b};
}

// Exact inverse of frame_of_corners: the frame 0, 374, 630, 650 of that example gives back corners
// 4 to 625.
window_corners corners_of_frame(const frame_box& f, const screen_metrics& m) {
  const int b = m.frame_side, t = m.title_height;
  const int32_t x1 = f.left + b, y2 = m.screen_height - 1 - (f.top + t + b);
  return {x1, x1 + f.width - 2 * b - 1, y2 - (f.height - t - 2 * b) + 1, y2};
}

// Moves the child picture windows that must move (all of them when the
// standard windows were placed afresh) clear of the standard windows'
// captions, of the command window and of the panel, each also clear of the
// child windows placed before it. The panel opens upward from its corner at
// its own size, which its saved corners hold once it was open, and which
// is at most its least size.
void place_stored_clones(window_layout& layout, const screen_metrics& m, const window_corners& saved_panel,
                         bool placed_afresh, int32_t least_side) {
  const window_registry& reg = layout.registry;
  const int caption_rows = m.title_height + m.frame_side;
  const window_corners& e5 = reg.geometry[5];
  const window_min_size& panel_least = reg.min_size[5];
  const int32_t panel_width = std::min(saved_panel.x2 - saved_panel.x1 + 1, panel_least.width);
  const int32_t panel_height = std::min(saved_panel.y2 - saved_panel.y1 + 1, panel_least.height);
  // The lower left corner is the current one, the size comes from the saved corners. The floor of
  // 1 keeps the box non-empty when those are reversed.
  const window_corners panel{e5.x1, e5.x1 + std::max(panel_width, 1) - 1, e5.y1, e5.y1 + std::max(panel_height, 1) - 1};
  std::vector<neighbour_window> others = {
      {frame_of_corners(reg.geometry[1], m), caption_rows, false},
      {frame_of_corners(panel, m), caption_rows, false},
      {frame_of_corners(reg.geometry[8], m), caption_rows, true},
      {frame_of_corners(layout.pictures.records[1].corners, m), caption_rows, true}};
  // Starts at 2 because window 1 is already among the neighbours.
  for (int32_t n = 2; n <= picture_window_count; ++n) {
    picture_window_record& r = layout.pictures.records[static_cast<std::size_t>(n)];
    if (r.defined == 0) continue;
    // A window that fits stays where it was saved, unless the standard windows moved under it.
    // Windows of higher number are not in the list yet, so they do not restrict this one.
    if (placed_afresh || !window_fits_area(r.corners, m)) {
      const std::optional<frame_box> place =
          place_clear_of_captions(frame_of_corners(r.corners, m), 2 * m.frame_side, m.title_height + 2 * m.frame_side,
                                  caption_rows, 0, 0, others, m.screen_width, m.screen_height, least_side);
      if (!place) {
        // No room on this screen: the window is not opened in this run, and
        // no window follows it.
        r = picture_window_record{};
        // Clears links to the emptied record, so no other window refers to a number that is no
        // longer defined.
        for (picture_window_record& other : layout.pictures.records)
          if (other.linked_window == n) other.linked_window = 0;
        continue;
      }
      r.corners = corners_of_frame(*place, m);
    }
    // Windows left in place are added too; later ones must keep clear of them as well.
    others.push_back({frame_of_corners(r.corners, m), caption_rows, true});
  }
}

}  // namespace

int32_t fit_layout_to_area(window_layout& layout, const screen_metrics& m, int32_t proposed_size,
                           int32_t least_clone_side) {
  int32_t side = 0;
  // A copy, taken before place_default_windows overwrites kind 5; the panel's size when open is
  // still needed for the child windows.
  const window_corners saved_panel = layout.registry.geometry[5];
  if (!placement_fits_area(layout, m)) {
    side = place_default_windows(layout, m, proposed_size);
    // Replaces the corners alone, so the settings and rotation read from the file survive a fresh
    // placement.
    layout.pictures.records[1].corners = layout.registry.geometry[9];
  }
  slice_window_geometry_store& slice = layout.slice;
  // Clearing the flag makes the next mode 0 request take the default position and size.
  if (slice.stored && !window_fits_area({slice.x, slice.x + slice.width - 1, slice.y, slice.y + slice.height - 1}, m))
    slice.stored = false;
  // A side of 0 means the saved placement was kept. A fresh one returns at least 150, so the side
  // doubles as the flag that every child must be placed again.
  place_stored_clones(layout, m, saved_panel, side != 0, least_clone_side);
  return side;
}

// Rewrites "Key words = value" as a lower-case key without blanks, one blank and the value.
// Returns the key's length, its negative when no value follows, or 0 when the line has no usable
// key. "Line Editing  =  4 581" becomes "lineediting 4 581" and returns 11.
int normalise_layout_line(std::string& line) {
  if (line.size() > layout_line_chars) line.resize(layout_line_chars);
  std::string key;
  std::size_t i = line.find_first_not_of(' ');
  for (; i != std::string::npos && i < line.size(); ++i) {
    const char c = line[i];
    if (c == '=') break;
    if (c == ' ') continue;
    if (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z')) {
      key.push_back(c);
    } else if (c >= 'A' && c <= 'Z') {
      key.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      // Any other character before '=' spoils the whole line, so rotation lines and free text end
      // up as 0.
      i = std::string::npos;
      break;
    }
  }
  // Reaching the end of the line here means that no '=' was found.
  if (i == std::string::npos || i >= line.size() || key.empty()) {
    line.assign(layout_line_chars, ' ');
    return 0;
  }
  const std::size_t value = line.find_first_not_of(' ', i + 1);
  const int n = static_cast<int>(key.size());
  if (value == std::string::npos) {
    line = key + " ";
    return -n;
  }
  line = key + " " + line.substr(value);
  return n;
}

int32_t parse_short_integer(std::string_view text, std::size_t& end) {
  // An end of 0 reports failure, because 0 is also a valid value.
  end = 0;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  std::size_t last = text.find(' ', first);
  if (last == std::string_view::npos) last = text.size();
  const std::string_view word = text.substr(first, last - first);
  // The sign counts: "-1234" passes, "-12345" does not. The limit also keeps the sum below far
  // from int32_t overflow.
  if (word.size() > 5) return 0;
  const std::size_t digits_from = word[0] == '-' ? 1 : 0;
  if (digits_from == word.size()) return 0;
  int32_t value = 0;
  for (std::size_t k = digits_from; k < word.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(word[k]))) return 0;
    value = value * 10 + (word[k] - '0');
  }
  end = last;
  return digits_from == 1 ? -value : value;
}

bool parse_layout_numbers(std::string_view text, std::array<int32_t, 6>& numbers, picture_settings& settings) {
  std::size_t at = 0;
  for (int32_t& n : numbers) {
    std::size_t end = 0;
    n = parse_short_integer(text.substr(at), end);
    // Numbers already read stay changed on failure, so the caller must drop the whole array.
    if (end == 0) return false;
    at += end;
  }
  settings.fill(0);
  // At the end of the text the search returns npos; the clamp turns that into the text's size,
  // which ends the loop below.
  at = std::min(text.find_first_not_of(' ', at), text.size());
  for (int32_t& s : settings) {
    // Settings are single digits without separators: "101" gives 1, 0, 1 and leaves the rest 0. A
    // line without them, as for the standard windows, is still valid.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) break;
    s = text[at++] - '0';
  }
  return true;
}

void read_window_layout(window_layout& layout, std::FILE* file) {
  std::rewind(file);
  std::string raw;
  bool have = read_line(file, raw);
  while (have) {
    std::string line = raw;
    const int n = normalise_layout_line(line);
    // Reads one line ahead before judging the current one, so the rotation lines after a picture
    // window are at hand in raw form.
    have = read_line(file, raw);
    if (n <= 0) continue;
    const std::string key = line.substr(0, static_cast<std::size_t>(n));
    const std::string_view value = std::string_view(line).substr(static_cast<std::size_t>(n) + 1);
    std::array<int32_t, 6> numbers{};
    picture_settings settings{};
    if (!parse_layout_numbers(value, numbers, settings)) continue;
    const window_corners c = corners_from(numbers);
    // An all-zero placement is ignored and the window keeps the corners it had.
    if (all_zero(c)) continue;

    int32_t picture = 0;
    if (key == "physical") {
      picture = 1;
      corners_of(layout, 9) = c;
    } else if (key.size() == 9 && key.rfind("physical", 0) == 0) {
      // Only a window number 1 to 8 names a picture window.
      if (key[8] < '1' || key[8] > '8') continue;
      picture = key[8] - '0';
    } else if (key == "computational") {
      corners_of(layout, 8) = c;
    } else if (key == "command") {
      corners_of(layout, 1) = corners_of(layout, 2) = c;
    } else if (key == "graphics") {
      corners_of(layout, 5) = corners_of(layout, 6) = corners_of(layout, 7) = c;
    } else if (key == "dialogue") {
      corners_of(layout, 4) = c;
    } else if (key == "help") {
      corners_of(layout, 3) = c;
    } else if (key == "lineediting") {
      corners_of(layout, 10) = c;
    } else if (key == "2dcurves") {
      corners_of(layout, 11) = c;
    } else if (key == "2dslice") {
      // Inclusive corners become a size: 4 to 203 is a width of 200. Mode 1 stores it over any
      // earlier geometry.
      int32_t x = c.x1, y = c.y1, width = c.x2 - c.x1 + 1, height = c.y2 - c.y1 + 1;
      slice_window_geometry(layout.slice, x, y, width, height, 1);
    }
    if (picture == 0) continue;
    define_picture_window(layout.pictures, picture, c, settings);
    layout.pictures.records[static_cast<std::size_t>(picture)].is_stored_layout = true;
    // Reached only for an accepted picture line; turns after a rejected one are skipped by the
    // main loop. They are applied in file order, with x, y, z as axes 1, 2, 3, and an unreadable
    // angle is passed over.
    while (have && is_rotation_line(raw)) {
      double angle = 0;
      if (parse_angle(std::string_view(raw).substr(3), angle))
        rotate_picture_window_view(layout.pictures, picture, raw[1] - 'x' + 1, angle);
      have = read_line(file, raw);
    }
  }
}

bool read_window_layout_file(window_layout& layout, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  read_window_layout(layout, file);
  std::fclose(file);
  return true;
}

// Multiplies turns about x and y onto the matrix until its third row is 0, 0, 1; what is left is a
// turn about z, read from the first row. The turns are listed in the order they were found, which
// is the order the file keeps.
std::vector<std::pair<char, double>> decompose_rotation(const view_rotation& rotation) {
  view_rotation c = rotation;
  auto at = [&c](int i, int j) -> double& { return c[static_cast<std::size_t>(3 * (i - 1) + (j - 1))]; };
  auto times = [&c](const view_rotation& r) {
    view_rotation out{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += c[static_cast<std::size_t>(3 * i + k)] * r[static_cast<std::size_t>(3 * k + j)];
        // Built in a separate matrix, since each element needs the old values of c.
        out[static_cast<std::size_t>(3 * i + j)] = s;
      }
    c = out;
  };
  std::vector<std::pair<char, double>> turns;
  auto about_x = [&] {
    const double n = std::hypot(at(3, 2), at(3, 3));
    const double angle = std::atan2(at(3, 2), at(3, 3));
    // When both elements are 0 there is nothing to turn and the division would fail; the angle is
    // then 0 and is dropped below.
    if (n > 0) {
      const double cs = at(3, 3) / n, sn = at(3, 2) / n;
      times({1, 0, 0, 0, cs, sn, 0, -sn, cs});
    }
    turns.emplace_back('x', angle);
  };
  auto about_y = [&] {
    const double n = std::hypot(at(3, 1), at(3, 3));
    const double angle = -std::atan2(at(3, 1), at(3, 3));
    if (n > 0) {
      const double cs = at(3, 3) / n, sn = at(3, 1) / n;
      times({cs, 0, sn, 0, 1, 0, -sn, 0, cs});
    }
    turns.emplace_back('y', angle);
  };
  // The larger of the two elements is removed first. A third row of 0, 0.5, 0.866 starts with x,
  // gives 30 degrees and leaves nothing for y.
  if (std::abs(at(3, 2)) < std::abs(at(3, 1))) {
    about_y();
    about_x();
  } else {
    about_x();
    about_y();
  }
  turns.emplace_back('z', -std::atan2(at(1, 2), at(1, 1)));
  std::vector<std::pair<char, double>> kept;
  for (const auto& [axis, radians] : turns)
    if (std::abs(radians) > 1.0e-5) kept.emplace_back(axis, radians * 90.0 / std::atan2(1.0, 0.0));
  return kept;
}

std::string format_layout_angle(double degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4E", degrees);
  // The exponent is taken from the rounded text, so 9.99999 counts as 10 and prints as "10.000".
  const int exponent = std::atoi(std::strchr(text, 'E') + 1);
  if (exponent >= -1 && exponent <= 4) {
    // Keeps five significant digits: 30 gives "30.000", 0.5 gives "0.50000" and 12345.6 gives
    // "12346." with its point added. Values outside this range keep the exponent form, such as
    // "1.0000E-02".
    const int decimals = 4 - exponent;
    std::snprintf(text, sizeof text, "%.*f", decimals, degrees);
    if (decimals == 0) std::strcat(text, ".");
  }
  return text;
}

std::vector<std::string> window_layout_lines(const window_layout& layout) {
  const window_registry& reg = layout.registry;
  std::vector<std::string> lines;
  int ordinal = 0;
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    const picture_window_record& r = layout.pictures.records[static_cast<std::size_t>(n)];
    if (!picture_window_in_use(r)) continue;
    // Numbers the windows in use without gaps: with windows 1 and 3 in use the labels are
    // "Physical" and "Physical2", so window 3 is read back as window 2.
    ++ordinal;
    std::string label = ordinal == 1 ? "Physical      =" : "Physical" + std::to_string(ordinal) + "     =";
    std::string settings = " ";
    // The clamp keeps each setting to one digit, as the reader takes them apart by position.
    for (int32_t s : stored_picture_settings(r)) settings.push_back(static_cast<char>('0' + std::clamp(s, 0, 9)));
    lines.push_back(label + six_numbers(r.corners, reg.min_size[9]) + settings);
    for (const auto& [axis, angle] : decompose_rotation(r.rotation))
      lines.push_back(std::string("r") + axis + " " + format_layout_angle(angle));
  }
  const struct {
    const char* label;
    int32_t kind, min_kind;
  } rows[] = {{"Computational =", 8, 8}, {"Command       =", 1, 1}, {"Graphics      =", 5, 7},
              {"Dialogue      =", 4, 4}, {"Help          =", 3, 3}, {"Line Editing  =", 10, 10},
              {"2D Curves     =", 11, 11}};
  for (const auto& row : rows)
    lines.push_back(row.label + six_numbers(reg.geometry[static_cast<std::size_t>(row.kind)],
                                            reg.min_size[static_cast<std::size_t>(row.min_kind)]));
  int32_t x = 0, y = 0, width = 0, height = 0;
  // With nothing stored, this request also stores the default slice geometry, although the layout
  // is passed as const.
  slice_window_geometry(layout.slice, x, y, width, height, 0);
  lines.push_back("2D Slice      =" + six_numbers({x, x + width - 1, y, y + height - 1}, window_min_size{0, 0}));
  return lines;
}

void save_window_layout(const window_layout& layout, const std::string& path, run::unit_files& units,
                        const std::function<void(std::string_view)>& show_line) {
  run::replacement_stream out;
  if (const int status = units.open_replacement_stream(path, out); status != run::io_ok) {
    show_line("Cannot save configuration");
    show_line(run::file_name_line(path));
    show_line("   " + run::status_reason(status));
    return;
  }
  int write_error = 0;
  for (const std::string& line : window_layout_lines(layout)) {
    // Cleared for each line, so an error left by an earlier call is not reported as this one's; a
    // failure that sets none counts as EIO.
    errno = 0;
    if (std::fputs(line.c_str(), out.file) < 0 || std::fputc('\n', out.file) == EOF) {
      write_error = errno != 0 ? errno : EIO;
      break;
    }
  }
  // The close puts the file in place (flushed to the disk first, which can
  // take a while on a busy disk): the line is shown once the save is done, so
  // whoever waits for it finds the new file. A file written where it stands
  // (a hard link, a folder that takes no new file) says itself what became
  // of the old file; one renamed over leaves it whole, as a grid file does.
  struct stat old {};
  // Looked up before the close, which may put the new file at that very path.
  const bool replaces_old_file = !out.replaces.empty() && ::stat(out.replaces.c_str(), &old) == 0;
  // Runs after a failed write too, handing over the error, so the stream is closed on either path.
  int status = run::unit_files::close_replacement_stream(out, true, write_error);
  show_line("Saving window configuration");
  if (status == run::io_ok) return;
  if (replaces_old_file) status = run::with_old_file_whole(status);
  show_line(" Error : Write error on unit number    35");
  show_line(run::file_name_line(path));
  show_line("   " + run::status_reason(status));
}

}  // namespace hf::ui
