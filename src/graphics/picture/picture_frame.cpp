// Picture frame, clipped segments and picture text: the primitives every
// picture of the physical window draws through.
#include "graphics/picture/picture_frame.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "graphics/picture/window_text.h"
#include "graphics/postscript/postscript_writer.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/program_entry.h"
#include "platform/system_services.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/units/unit_files.h"

namespace hf::graphics {
namespace {

// Draws lines and text in picture coordinates to two targets: the current window, and the
// PostScript file while one is open. A picture begins with select_viewport, which decides whether
// the screen is usable, goes on with open_postscript_family_file, and closes with end_picture. In
// between, segments pass through draw_clipped_segment or its unclipped relatives and text through
// draw_text_at. The screen path scales coordinates by the current viewport, while the file path
// receives them unscaled. All of them share graphics_state, so the pen, viewport and open file
// carry over from call to call.
constexpr float box_high = 0.995f;
constexpr float box_low = 0.005f;
constexpr int32_t last_family_number = 999;
constexpr int32_t view_mode = 6;

constexpr std::array<std::array<float, 3>, 8> pen_palette{{{1, 1, 1},
                                                          {1, 0, 0},
                                                          {0, 1, 0},
                                                          {0, 0, 1},
                                                          {0, 1, 1},
                                                          {1, 0, 1},
                                                          {1, 1, 0},
                                                          {0, 0, 0}}};

// Viewport numbers count from 1 and the array from 0. No range test is made here; select_viewport
// stores only numbers it has checked.
const viewport& current(const graphics_state& g) {
  return g.viewports[static_cast<std::size_t>(g.current_viewport - 1)];
}

// Picture coordinates are fractions of the viewport: with x0 0.5 and width 0.5, x1 = 0.2 lands at
// 0.5 + 0.2 * 0.5 = 0.6. Without a ready screen the segment is silently left to the file.
void draw_on_screen(const graphics_state& g, float x1, float y1, float x2, float y2) {
  if (!g.screen_ready) return;
  const viewport& vp = current(g);
  namespace draw = platform::draw;
  draw::start_polyline();
  draw::add_vertex({vp.x0 + x1 * vp.width, vp.y0 + y1 * vp.height});
  draw::add_vertex({vp.x0 + x2 * vp.width, vp.y0 + y2 * vp.height});
  draw::draw_polyline();
}

// The segment goes both to the preview bitmap and to the page lines, so the two show the same
// picture.
void copy_to_file(graphics_state& g, float x1, float y1, float x2, float y2) {
  postscript_file_state& ps = g.postscript;
  if (ps.file == nullptr) return;
  add_segment_to_preview(ps, x1, y1, x2, y2);
  postscript_segment(ps, x1, y1, x2, y2);
}

picture_header_info header_info(const graphics_state& g) {
  picture_header_info info;
  // An installed picture_owner replaces both system lookups, so user and host come from one
  // source.
  if (g.picture_owner) {
    g.picture_owner(info.user, info.host);
  } else {
    (void)platform::get_user_name(info.user, 40);
    (void)platform::get_host_name(info.host, 40);
  }
  platform::date_time when;
  platform::get_date_time(when);
  // A month outside 1 to 12 marks the whole date as absent; the fields are still copied, so
  // has_date must be tested before they are used.
  info.has_date = when.month >= 1 && when.month <= 12;
  info.year = when.year;
  info.month = when.month;
  info.day = when.day;
  info.hour = when.hour;
  info.minute = when.minute;
  info.second = when.second;
  return info;
}

bool is_no_family(const run::postscript_name& name) { return name == run::no_postscript_family(); }

// A point that is not a finite number (the product of a degenerate view)
// has no place in the picture: its segment or text is left out rather
// than drawn or written as "nan".
bool is_finite_point(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

// An index outside 1 to 8 leaves the pen as it was. A valid one is remembered even without a ready
// screen, so that the state stays right for pictures drawn into files only.
void set_pen_colour(graphics_state& g, int32_t index) {
  if (index < 1 || index > 8) return;
  g.current_colour_index = index;
  if (g.screen_ready) platform::draw::set_color(pen_palette[static_cast<std::size_t>(index - 1)]);
}

void define_viewport(graphics_state& g, float xmin, float xmax, float ymin, float ymax, int32_t viewport,
                     int32_t kind) {
  if (viewport < 1 || viewport > viewport_count) return;
  // Stored as origin and size, not as limits: xmin 0.2 and xmax 0.7 become x0 0.2 and width 0.5,
  // the form draw_on_screen multiplies with.
  g.viewports[static_cast<std::size_t>(viewport - 1)] = {xmin, ymin, xmax - xmin, ymax - ymin, kind};
}

int32_t select_viewport(graphics_state& g, int32_t viewport) {
  if (viewport < 1 || viewport > viewport_count) return 0;
  // Set before the window is asked for, because the kind passed on below is read from the current
  // viewport. It stays selected even when the window is refused and 0 is returned.
  g.current_viewport = viewport;
  if (!g.make_window_kind_current) {
    g.screen_ready = false;
    return 1;
  }
  g.screen_ready = g.make_window_kind_current(current(g).kind);
  if (!g.screen_ready) return 0;
  platform::draw::set_line_width(1);
  return 1;
}

namespace {

// The family's next name: the stem and the next number of three digits.
std::string next_family_name(run::postscript_picture_state& family) {
  // The counter moves on before the name is built, so a counter of 0 gives 001 and a number that
  // failed is not tried again.
  ++family.family_counter;
  char number[16];
  std::snprintf(number, sizeof number, "%03d", family.family_counter);
  return std::string(family.family_name.data(), static_cast<std::size_t>(family.name_length)) + number;
}

}  // namespace

void open_postscript_family_file(picture_context& pc) {
  graphics_state& g = pc.g;
  set_pen_colour(g, 8);
  if (g.screen_ready) {
    platform::draw::clear_window();
    platform::draw::set_line_width(1);
  }
  run::postscript_picture_state& family = pc.settings.postscript;
  // Screen work is finished by now; without a family, or in the view mode, the picture simply gets
  // no file.
  if (is_no_family(family.family_name) || pc.display_mode == view_mode) return;
  postscript_file_state& ps = g.postscript;
  // Why the last name tried could not be made: a folder that is missing or
  // may not be written refuses every name of the family alike.
  std::string refused_name;
  int refusal = run::io_ok;
  // The counter lives in the run's settings, so the search goes on after the last number used. At
  // 999 the loop is not entered, refusal stays io_ok, and no reason is reported below.
  while (family.family_counter < last_family_number) {
    const std::string name = next_family_name(family);
    // An existing name is skipped (the link at the end refuses one as well).
    if (struct stat st {}; ::lstat(name.c_str(), &st) == 0) continue;
    run::pending_file pending;
    if (const int status = run::create_named_when_whole(name, pending); status != run::io_ok) {
      refused_name = name;
      refusal = status;
      // A name taken since the lstat test concerns this number only, so the next is tried; another
      // error would meet the following names too and ends the search.
      if (status == EEXIST) continue;
      break;
    }
    std::FILE* file = ::fdopen(pending.fd, "w+b");
    if (file == nullptr) {
      refused_name = name;
      // errno is saved before close, which may overwrite it.
      refusal = errno;
      ::close(pending.fd);
      run::drop_pending_file(pending);
      continue;
    }
    ps.file = file;
    ps.file_name = name;
    // The pending file is kept with the stream because end_picture gives it its name only once the
    // content is complete.
    ps.pending = std::move(pending);
    // The handler holds a reference to pc.io, so it must not outlive the picture's context;
    // end_picture clears it. It is set before the prologue so that it is in place from the first
    // write.
    ps.on_write_failure = [&io = pc.io](const std::string& file_name, int error) {
      run::write_message(io, " error - cannot write PostScript file " + file_name);
      run::write_open_failure_reason(io, error);
    };
    write_postscript_prologue(ps, pc.eps, g.text, pc.settings.picture_line_thickness, header_info(g));
    return;
  }
  run::write_message(pc.io, " error - cannot open a postrcript file in family");
  if (refusal != run::io_ok) run::write_open_failure(pc.io, refused_name, refusal);
  run::write_message(pc.io, "         choose another family name");
  // With the family switched off, later pictures return at the test above instead of repeating
  // these messages.
  family.family_name = run::no_postscript_family();
  family.name_length = 4;
  ps.file = nullptr;
}

void end_picture(picture_context& pc) {
  graphics_state& g = pc.g;
  set_pen_colour(g, 1);
  postscript_file_state& ps = g.postscript;
  if (ps.file != nullptr) {
    write_postscript_trailer(ps);
    // The trailer writer receives the whole file state, so the pointer is tested again before the
    // stream is closed.
    if (ps.file != nullptr) {
      std::FILE* file = std::exchange(ps.file, nullptr);
      // The whole picture takes its name, or the next free one of the family
      // when a file of its name was made while it was drawn.
      errno = 0;
      // Flushing comes before naming, so a picture whose buffered data could not be written never
      // takes a family name.
      bool named = std::fflush(file) == 0;
      int error = named ? 0 : errno;
      if (named) {
        run::postscript_picture_state& family = pc.settings.postscript;
        int status = run::give_name(ps.pending, ps.file_name);
        // If 007 was taken while the picture was drawn, 008 is tried, then 009, up to 999. Other
        // errors end the loop at once.
        while (status == EEXIST && family.family_counter < last_family_number) {
          ps.file_name = next_family_name(family);
          status = run::give_name(ps.pending, ps.file_name);
        }
        named = status == run::io_ok;
        if (!named) error = status;
      }
      errno = 0;
      const bool closed = std::fclose(file) == 0;
      // The first error is the one reported; a failure to close does not replace an earlier one.
      if (!closed && error == 0) error = errno;
      // A file already named whose close failed may be incomplete, so its name is removed again.
      if (named && !closed) (void)std::remove(ps.file_name.c_str());
      discard_postscript_file(ps);
      if (!named || !closed) {
        ps.write_failed = true;
        if (ps.on_write_failure) ps.on_write_failure(ps.file_name, error);
      }
    }
  }
  ps.on_write_failure = nullptr;
  if (g.screen_ready) platform::draw::flush_gdi();
}

void draw_clipped_segment(graphics_state& g, float x1, float y1, float x2, float y2) {
  if (!is_finite_point(x1, y1) || !is_finite_point(x2, y2)) return;
  // Segments wholly beyond one side are dropped here. This also keeps the divisions below from
  // zero: an end left of box_low then has its partner at or right of it.
  if (std::min(x1, x2) > box_high || std::max(x1, x2) < box_low || std::min(y1, y2) > box_high ||
      std::max(y1, y2) < box_low) {
    return;
  }
  float ua = x1, va = y1, ub = x2, vb = y2;
  // Ordered by u, the left end can only need the lower limit and the right end only the upper.
  if (x2 < x1) {
    std::swap(ua, ub);
    std::swap(va, vb);
  }
  if (ua < box_low) {
    // r is the weight of the end being moved. From (-0.095, 0.2) to (0.405, 0.6), r = 0.4 / 0.5 =
    // 0.8 and va = 0.2 * 0.6 + 0.8 * 0.2 = 0.28.
    const float r = (ub - box_low) / (ub - ua);
    va = (1 - r) * vb + r * va;
    ua = box_low;
  }
  if (ub > box_high) {
    const float r = (ub - box_high) / (ub - ua);
    vb = (1 - r) * vb + r * va;
    ub = box_high;
  }
  // Cutting in u can move the rest outside in v, as for a line passing a corner: (-0.195, 0.4) to
  // (0.205, -0.4) is cut to v = 0 at the left limit and is dropped.
  if (std::min(va, vb) > box_high || std::max(va, vb) < box_low) return;
  float up = ua, vp = va, uq = ub, vq = vb;
  if (vb < va) {
    std::swap(up, uq);
    std::swap(vp, vq);
  }
  if (vp < box_low) {
    const float r = (vq - box_low) / (vq - vp);
    up = (1 - r) * uq + r * up;
    vp = box_low;
  }
  if (vq > box_high) {
    const float r = (vq - box_high) / (vq - vp);
    uq = (1 - r) * uq + r * up;
    vq = box_high;
  }
  copy_to_file(g, up, vp, uq, vq);
  draw_on_screen(g, up, vp, uq, vq);
}

void draw_viewport_segment(graphics_state& g, float x1, float y1, float x2, float y2) {
  if (!is_finite_point(x1, y1) || !is_finite_point(x2, y2)) return;
  copy_to_file(g, x1, y1, x2, y2);
  draw_on_screen(g, x1, y1, x2, y2);
}

void redraw_viewport_segment(graphics_state& g, float x1, float y1, float x2, float y2) {
  if (!is_finite_point(x1, y1) || !is_finite_point(x2, y2)) return;
  postscript_segment(g.postscript, x1, y1, x2, y2);
  draw_on_screen(g, x1, y1, x2, y2);
}

void draw_text_at(graphics_state& g, float x, float y, std::string_view text, int32_t alignment) {
  if (text.empty() || g.text.suppressed == 1 || !is_finite_point(x, y)) return;
  // The file position is lowered by the descent in picture units; the screen gets the same
  // alignment through its own offset, oy1 instead of oy0.
  const float lowered = alignment == 1 ? g.text.descent : 0.0f;
  if (g.screen_ready) {
    const text_mapping& t = g.text;
    const float wx = t.sx * x + t.ox, wy = t.sy * y + (alignment == 1 ? t.oy1 : t.oy0);
    platform::draw::move_text(wx, wy);
    platform::draw::draw_text(text, static_cast<int>(text.size()));
    if (t.text_mode == 0 || t.text_mode == 1) record_window_text(g, wx, wy, text);
  }
  // Text mode 0 reaches the screen only, mode 1 screen and file, higher modes likewise but without
  // the window text record.
  if (g.postscript.file != nullptr && g.text.text_mode > 0) write_postscript_text(g.postscript, text, x, y - lowered);
}

// Any other code changes nothing, which makes the call a plain query.
int32_t set_text_suppressed(graphics_state& g, int32_t code) {
  if (code == 1) g.text.suppressed = 1;
  if (code == -1) g.text.suppressed = 0;
  return g.text.suppressed;
}

}  // namespace hf::graphics
