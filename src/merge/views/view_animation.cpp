// View animation between saved views: the command's arguments and checks,
// the axis and angle of the rotation between two views, and the frames that
// interpolate it.
#include "merge/views/view_animation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "merge/picture_modes.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Reads an animation command, checks it and plays it as a series of pictures. The command fills
// the view list and frame counts kept in the animation state, raises the counts by one, and makes
// segment 1 pending. Starting a segment sets its step and the axis and angle between its two saved
// views; the playing loop then turns each step into a weight, an interpolated view and a picture.
// Segment number, frame and parameter live in the merge context, so a stopped animation resumes
// where it left off. View numbers index both the slots and the state's arrays, hence the equal
// sizes demanded here.
static_assert(max_animation_views == saved_view_slot_count);

constexpr float animation_pi = 3.14159265f;
// Cosine limit beyond which a rotation counts as no turn, or with the sign changed as a half turn;
// 0.99999 is an angle of about 0.26 degrees.
constexpr float animation_no_turn = 0.99999f;
// Squared axis components up to this are taken as rounding noise and become 0, which also keeps
// negative values away from the square root.
constexpr float animation_radicand_floor = 1.0e-5f;
// Frames a segment may show: a count typed without bound would keep the
// program drawing for days (and its count + 1 would not fit a word).
constexpr int32_t max_frames_per_segment = 10'000;

using animation_matrix = std::array<float, 9>;

// Element (i, j) from 1 of a matrix by columns, and of one by rows.
float& by_column(animation_matrix& m, int i, int j) { return m[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }
float by_column(const animation_matrix& m, int i, int j) { return m[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; }
// Relative rotations are held by rows but saved view rotations by columns; reading one with the
// other's accessor gives the transpose, which turns the opposite way.
float by_row(const animation_matrix& m, int i, int j) { return m[static_cast<std::size_t>(3 * (i - 1) + (j - 1))]; }

struct animation_picture_option {
  std::string_view keyword;
  int32_t mode;
};
constexpr animation_picture_option animation_picture_options[] = {{"poor", 1}, {"draw", 5}, {"tvv", 6},
                                              {"view", 6}, {"disp", 4}, {"display", 4}};

void refuse_animation(run::command_io& io, const std::string& text) {
  run::write_message(io, text);
  run::report_input_error(io);
}

// The view number just read: in 1..30 and initialised (zoom above 0).
bool animation_view_ok(merge_context& mc, int32_t v) {
  if (v < 1 || v > saved_view_slot_count) {
    refuse_animation(mc.rc.io, " error - view number " + run::format_integer(v, 8) + " not between 1 and " +
                         run::format_integer(saved_view_slot_count, 8));
    return false;
  }
  // Written as a negated comparison so that a zoom that is not a number is refused too. The range
  // check above must come first, since v - 1 is the index.
  if (!(mc.phase.picture.saved_view_slots[static_cast<std::size_t>(v - 1)].zoom > 0.0f)) {
    refuse_animation(mc.rc.io, " error - view number " + run::format_integer(v, 8) + " not initialized");
    return false;
  }
  return true;
}

// 0 read, 1 abandoned silently, 2 refused.
int read_animation_view(merge_context& mc, std::string_view prompt, int32_t& v) {
  // The number lands in v before it is checked, so a refused view number stays in the caller's
  // list.
  float real = 0.0f;
  if (run::read_number(mc.rc.io, prompt, real, v) != 0) return 1;
  return animation_view_ok(mc, v) ? 0 : 2;
}

const saved_view& animation_slot(const merge_context& mc, int32_t v) {
  return mc.phase.picture.saved_view_slots[static_cast<std::size_t>(v - 1)];
}

// Frames the segment shows: its stored count, one more for the last segment
// between two different slots.
int32_t animation_segment_frames(const view_animation_state& a, int32_t i) {
  const auto s = static_cast<std::size_t>(i - 1);
  int32_t f = a.frames[s];
  // Typed 4 is stored as 5, giving weights 0, 0.2, 0.4, 0.6 and 0.8 in even mode. An inner segment
  // stops there because the next one opens on the shared view; the last segment needs a sixth
  // frame to reach 1. With equal slots that frame would only repeat the first.
  if (i == a.view_count - 1 && a.views[s] != a.views[s + 1]) ++f;
  return f;
}

// Must run whenever the segment changes, before its first frame is computed. The stored count has
// to be at least 1 because it divides the span.
void start_animation_segment(merge_context& mc, view_animation_state& a, int32_t i) {
  const auto s = static_cast<std::size_t>(i - 1);
  const float span = a.mode == view_animation_mode::even ? 1.0f : animation_pi;
  a.step = span / static_cast<float>(a.frames[s]);
  // The playing loop adds the step before using the parameter, so starting one step below zero
  // puts the first frame exactly at 0.
  a.parameter = -a.step;
  a.frame = 0;
  const animation_matrix& ma = animation_slot(mc, a.views[s]).rotation;
  const animation_matrix& mb = animation_slot(mc, a.views[s + 1]).rotation;
  // The transpose of a rotation is its inverse, so this product is the turn that carries view A
  // into view B: applied to M_A it gives M_B.
  animation_matrix r{};  // by rows: M_B x transpose(M_A)
  for (int p = 1; p <= 3; ++p)
    for (int q = 1; q <= 3; ++q)
      r[static_cast<std::size_t>(3 * (p - 1) + q - 1)] =
          by_column(mb, p, 1) * by_column(ma, q, 1) + by_column(mb, p, 2) * by_column(ma, q, 2) + by_column(mb, p, 3) * by_column(ma, q, 3);
  rotation_axis_angle(r, a.axis, a.angle);
}

}  // namespace

void rotation_axis_angle(const animation_matrix& r, std::array<float, 3>& a, float& theta) {
  // The trace of a rotation is 1 + 2 cos(theta), which is solved for the cosine here.
  const float c = (by_row(r, 1, 1) + by_row(r, 2, 2) + by_row(r, 3, 3) - 1.0f) / 2.0f;
  if (c >= animation_no_turn) {
    theta = 0.0f;
    a = {0.0f, 0.0f, 1.0f};
    return;
  }
  // Near a half turn the sine vanishes and the general formula would divide by almost 0. The
  // matrix is then 2 a a^T - I, so each squared component follows from the other two diagonal
  // elements: x^2 = -(r22 + r33) / 2.
  if (c <= -animation_no_turn) {
    theta = animation_pi;
    const auto part = [](float radicand) { return radicand > animation_radicand_floor ? std::sqrt(radicand) : 0.0f; };
    a = {part(-(by_row(r, 2, 2) + by_row(r, 3, 3)) / 2.0f), part(-(by_row(r, 1, 1) + by_row(r, 3, 3)) / 2.0f),
         part(-(by_row(r, 1, 1) + by_row(r, 2, 2)) / 2.0f)};
    const float length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (length > 0.0f) {
      for (float& v : a) v /= length;
    }
    // Square roots lose the signs, but element (i, j) is 2 a_i a_j and shows which components
    // differ in sign. For the axis (0.6, -0.8, 0), r21 is -0.96 and r31 is 0, so x is negated to
    // (-0.6, 0.8, 0); an axis and its opposite give the same half turn. An axis along one
    // coordinate needs no signs.
    if (a[0] < 1.0f && a[1] < 1.0f && a[2] < 1.0f) {
      if (by_row(r, 2, 1) < 0.0f) {
        if (by_row(r, 3, 1) > 0.0f) {
          a[1] = -a[1];
        } else {
          a[0] = -a[0];
        }
      } else if (by_row(r, 3, 1) < 0.0f || by_row(r, 3, 2) < 0.0f) {
        a[2] = -a[2];
      }
    }
    return;
  }
  // The arc cosine gives an angle between 0 and pi, so the direction of the turn is carried by the
  // axis. Opposite elements differ by 2 sin(theta) times a component, which d divides out.
  theta = std::acos(c);
  const float d = 2.0f * std::sin(theta);
  a = {(by_row(r, 3, 2) - by_row(r, 2, 3)) / d, (by_row(r, 1, 3) - by_row(r, 3, 1)) / d, (by_row(r, 2, 1) - by_row(r, 1, 2)) / d};
}

// Axis and angle must belong to this same pair, in the order a to b. Weight 0 then gives a's
// rotation and weight 1 gives b's.
saved_view interpolated_view(const saved_view& a, const saved_view& b, const std::array<float, 3>& axis,
                             float angle, float t) {
  const float w = 1.0f - t;
  saved_view v;
  for (std::size_t k = 0; k < 3; ++k) v.centre[k] = w * a.centre[k] + t * b.centre[k];
  v.zoom = w * a.zoom + t * b.zoom;
  v.perspective = w * a.perspective + t * b.perspective;
  const float phi = t * angle;
  const float c = std::cos(phi), s = std::sin(phi), k = 1.0f - c;
  const float x = axis[0], y = axis[1], z = axis[2];
  // Axis-angle rotation matrix for the partial angle; it needs a unit axis. Interpolating the
  // angle keeps each frame a true rotation, which a linear mix of matrix elements would not.
  const animation_matrix d{c + k * x * x,     k * x * y - s * z, k * x * z + s * y,  // by rows
                  k * y * x + s * z, c + k * y * y,     k * y * z - s * x,
                  k * z * x - s * y, k * z * y + s * x, c + k * z * z};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      by_column(v.rotation, i, j) =
          by_row(d, i, 1) * by_column(a.rotation, 1, j) + by_row(d, i, 2) * by_column(a.rotation, 2, j) + by_row(d, i, 3) * by_column(a.rotation, 3, j);
  return v;
}

merge_command_result animate_merge_view(merge_context& mc, view_animation_mode mode) {
  run::command_io& io = mc.rc.io;
  view_animation_state& a = mc.phase.views.animation;
  run::mark_picture_word(io);
  std::string option;
  if (run::read_keyword(io, " graphics option:", option) != 0) return merge_command_result::taken;
  int32_t picture_mode = 0;
  for (const animation_picture_option& p : animation_picture_options) {
    if (run::keyword_is(option, p.keyword)) picture_mode = p.mode;
  }
  if (picture_mode == 0) {
    refuse_animation(io, " error - " + run::pad_right(option, 8) + " illegal graphics option");
    return merge_command_result::taken;
  }
  float real = 0.0f;
  int32_t n = 0;
  if (run::read_number(io, " number of views:", real, n) != 0) return merge_command_result::taken;
  if (n < 1) {
    refuse_animation(io, " error - number of views " + run::format_integer(n, 8) + "must be positive");
    return merge_command_result::taken;
  }
  if (n > saved_view_slot_count) {
    refuse_animation(io, " error - number of views " + run::format_integer(n, 8) + " must be no greater than 30");
    return merge_command_result::taken;
  }
  for (int32_t i = 1; i < n; ++i) {
    const auto s = static_cast<std::size_t>(i - 1);
    if (read_animation_view(mc, " view number:", a.views[s]) != 0) return merge_command_result::taken;
    // The count is checked before the reader's status: an abandoned read
    // leaves the count of the last command, which is checked as it stands.
    const int status = run::read_number(io, " number of frames:", real, a.frames[s]);
    if (a.frames[s] < 1) {
      refuse_animation(io, " error - number of frames " + run::format_integer(a.frames[s], 8) + " must be positive");
      return merge_command_result::taken;
    }
    if (status != 0) return merge_command_result::taken;
    if (a.frames[s] > max_frames_per_segment) {
      refuse_animation(io, " error - number of frames " + run::format_integer(a.frames[s], 8) +
                               " must be no greater than " + run::format_integer(max_frames_per_segment, 8));
      return merge_command_result::taken;
    }
  }
  if (read_animation_view(mc, " last view number:", a.views[static_cast<std::size_t>(n - 1)]) != 0) {
    return merge_command_result::taken;
  }
  // With one view the loop above asks for nothing and there is no segment to play; the view number
  // has still been read and checked.
  if (n == 1) return merge_command_result::taken;
  a.mode = mode;
  a.view_count = n;
  // Raised only after the whole command has passed, so the limits above apply to the typed counts.
  // Stored counts run from 2 to 10,001.
  for (int32_t i = 1; i < n; ++i) ++a.frames[static_cast<std::size_t>(i - 1)];
  mc.phase.picture.animation_segment = 1;
  start_animation_segment(mc, a, 1);
  continue_view_animation(mc, picture_mode);
  return merge_command_result::taken;
}

void continue_view_animation(merge_context& mc, int32_t picture_mode) {
  view_animation_state& a = mc.phase.views.animation;
  int32_t& segment = mc.phase.picture.animation_segment;
  // A call arriving while the loop below is drawing returns at once; otherwise it would advance
  // the same counters from inside a frame.
  if (a.playing) return;
  a.playing = true;
  while (segment != 0) {
    const auto s = static_cast<std::size_t>(segment - 1);
    a.parameter += a.step;
    ++a.frame;
    // The cosine form starts and ends slowly: a parameter of pi/4 gives about 0.146, pi/2 gives
    // 0.5 and pi gives 1.
    const float t = a.mode == view_animation_mode::even ? a.parameter : 1.0f - (std::cos(a.parameter) + 1.0f) / 2.0f;
    // The frame is computed before the segment can change, because starting the next segment
    // overwrites the axis and angle.
    const saved_view frame = interpolated_view(animation_slot(mc, a.views[s]), animation_slot(mc, a.views[s + 1]), a.axis, a.angle, t);
    if (a.frame >= animation_segment_frames(a, segment)) {
      // With 3 views, segment 1 leads to 2, and 2 leads to 0, which ends the loop.
      segment = segment + 1 < a.view_count ? segment + 1 : 0;
      if (segment != 0) start_animation_segment(mc, a, segment);
    }
    if (mc.hooks.pictures != nullptr && mc.hooks.pictures->set_view_frame) mc.hooks.pictures->set_view_frame(frame);
    mc.phase.automatic_picture = 1;  // the frame is no typed keyword
    (void)show_merge_picture(mc, picture_mode);
    // The state already points past this frame, so the next call goes on with the following one.
    if (mc.phase.no_plot == 1) break;
  }
  a.playing = false;
}

}  // namespace hf::merge
