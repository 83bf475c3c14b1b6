// Display lists of the part pictures: the part, surface and curve commands
// check their numbers, write the display words of the records and ask for a
// redraw of the picture's content; the shown surfaces get their display
// meshes through the surface view extent.
#include "graphics/partview/part_display_lists.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/projection/surface_projection.h"
#include "merge/commands/listings.h"
#include "merge/commands/number_list_selection.h"
#include "merge/surface_display/adjacent_surface_search.h"
#include "merge/surface_display/surface_display_commands.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Mode argument of the compute_surface_view_extent callback; fit_new_surfaces passes it after a
// command that can add surfaces to the picture.
constexpr int32_t display_mesh_new_surfaces = 0;

bool display_keyword_in(const std::string& keyword, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    // Matching goes through run::keyword_is, so the words here follow the same comparison rule as
    // the single-keyword tests further down.
    if (run::keyword_is(keyword, w)) return true;
  }
  return false;
}

int32_t part_surface_count(const part_picture_call& c) {
  // The count comes from an optional callback. Without it the count is 0, and a surface number
  // such as 1 is then refused as too large.
  return c.state.surface_count ? c.state.surface_count() : 0;
}

// The surfaces whose display word is 2 get their display meshes (word 1).
void fit_new_surfaces(part_picture_call& c) {
  // Without the callback nothing happens here, and newly shown surfaces keep the display word the
  // command gave them. The callback's result is dropped, so the redraw request that follows does
  // not depend on it.
  if (c.state.compute_surface_view_extent) (void)c.state.compute_surface_view_extent(display_mesh_new_surfaces);
}

// Part, then surface numbers: a refused number writes its message (no
// input error) and changes nothing.
bool read_part_surface_number(part_picture_call& c, std::string_view prompt, int32_t& n) {
  run::command_io& io = c.rc.io;
  float real = 0.0f;
  // A nonzero result means no number was read; the caller then leaves without a change or a
  // redraw. The real value is read along with the whole one but not used.
  if (run::read_number(io, prompt, real, n) != 0) return false;
  // With 5 surfaces, 0 and -2 stop here, 6 stops at the next test and 5 is accepted.
  if (n < 1) {
    run::write_message(io, " error - surface definition number must br positive");
    return false;
  }
  if (n > part_surface_count(c)) {
    run::write_message(io, " error - surface definition number too large");
    return false;
  }
  return true;
}

// dsd | asd | rsd  n ;  dasd ;  rasd ;  dsds | asds | rsds  list ;  ansd
void change_part_surface_list(part_picture_call& c, const std::string& keyword) {
  run::run_context& rc = c.rc;
  const int32_t count = part_surface_count(c);
  using merge::display_change;
  int32_t n = 0;
  if (run::keyword_is(keyword, "dsd") || run::keyword_is(keyword, "asd") || run::keyword_is(keyword, "rsd")) {
    const bool only = run::keyword_is(keyword, "dsd");
    // Leaving here skips the redraw request at the end of the function, so a refused number keeps
    // the picture as it is.
    if (!read_part_surface_number(c, only ? " surface definition number:" : " surface definition #:", n)) return;
    const display_change change = only                             ? display_change::only_this
                                  : run::keyword_is(keyword, "asd") ? display_change::add_this
                                                                   : display_change::remove_this;
    merge::apply_surface_display_change(rc.ws, count, change, n);
    // Removing a surface brings no new one into the picture, so there is no display mesh to build.
    if (change != display_change::remove_this) fit_new_surfaces(c);
  } else if (run::keyword_is(keyword, "dasd")) {
    merge::apply_surface_display_change(rc.ws, count, display_change::show_all, 0);
    fit_new_surfaces(c);
  } else if (run::keyword_is(keyword, "rasd")) {
    merge::apply_surface_display_change(rc.ws, count, display_change::hide_all, 0);
  } else if (run::keyword_is(keyword, "ansd")) {
    float gap = 0.0f, angle = 0.0f, real = 0.0f;
    int32_t whole = 0, iterations = 0;
    // All three answers are read before the search starts; if one of them fails, the command ends
    // with the display words and the picture untouched.
    if (run::read_number(rc.io, " allowable gap between surfaces:", gap, whole) != 0) return;
    if (run::read_number(rc.io, " allowable angle between surfaces:", angle, whole) != 0) return;
    if (run::read_number(rc.io, " number of iterations:", real, iterations) != 0) return;
    const geometry::projection_context projection{.ws = rc.ws, .io = rc.io, .profiles = c.st.revolved_profiles};
    // The search takes the squared gap and the absolute cosine of the angle, which is typed in
    // degrees. A gap of 0.5 is passed as 0.25, and an angle of 60 as about 0.5; 120 gives the same
    // 0.5, because the sign of the cosine is dropped.
    merge::find_adjacent_surfaces(projection, count, gap * gap,
                                  std::fabs(std::cos(angle * rc.constants.degrees_to_radians)), iterations);
    fit_new_surfaces(c);
    // Of the surface commands here, this one alone moves the flag, from 1 to 2; other values stay.
    if (c.state.extent_defaulted_flag == 1) c.state.extent_defaulted_flag = 2;
  } else {
    // The last branch takes every remaining keyword, and whatever is not dsds or asds hides the
    // listed surfaces. It relies on run_part_display_list_command passing surface keywords only; a
    // new keyword added there needs its own branch above.
    const merge::display_list_mode mode = run::keyword_is(keyword, "dsds")   ? merge::display_list_mode::only_listed
                                          : run::keyword_is(keyword, "asds") ? merge::display_list_mode::add_listed
                                                                             : merge::display_list_mode::hide_listed;
    // A nonzero result ends the command before the meshes are fitted and before a redraw is
    // requested.
    if (merge::set_surface_display_flags(rc, count, mode) != 0) return;
    fit_new_surfaces(c);
  }
  // Each branch that did not return early ends here, so one command makes one request however many
  // surfaces it changed.
  rc.pictures.request_picture_update();
}

}  // namespace

bool change_part_display_list(run::run_context& rc, const std::string& keyword, int32_t& part_shown) {
  run::command_io& io = rc.io;
  // The number of parts started serves both as the current part's number and as the upper limit
  // for part numbers.
  const int32_t current = rc.state.get_state_word(run::state_word::parts_started);
  // The display word's position counts from 1, hence the subtraction. A part whose record is
  // missing or too short to hold the word is passed over silently.
  const auto set_word = [&rc](int32_t p, int32_t value) {
    const std::span<int32_t> r = run::part_range_record(rc.ws, p);
    if (r.size() >= static_cast<std::size_t>(run::part_display_word)) r[run::part_display_word - 1] = value;
  };
  if (display_keyword_in(keyword, {"ap", "rp", "dp"})) {
    int32_t n = 0;
    float real = 0.0f;
    if (run::read_number(io, run::keyword_is(keyword, "rp") ? " part #:" : " part number:", real, n) != 0) {
      return false;
    }
    // Zero is replaced before the range test. With 4 parts started, 0 becomes 4 and is accepted;
    // with none started it stays 0 and gets the illegal number warning.
    if (n == 0) n = current;
    if (n < 1) {
      run::write_message(io, " warning - illegal part number - no action taken");
      run::report_input_error(io);
    } else if (n > current) {
      run::write_message(io, " warning - part number too large - no action taken");
      run::report_input_error(io);
    } else if (run::keyword_is(keyword, "dp")) {
      // All words are cleared first and the chosen one set afterwards; in the other order the loop
      // would wipe out the chosen part as well. The number has been checked by now, so a wrong one
      // does not empty the list.
      for (int32_t p = 1; p <= current; ++p) set_word(p, 0);
      set_word(n, 1);
    } else {
      set_word(n, run::keyword_is(keyword, "ap") ? 1 : 0);
    }
  } else if (run::keyword_is(keyword, "dap")) {
    for (int32_t p = 1; p <= current; ++p) set_word(p, 1);
  } else if (display_keyword_in(keyword, {"dps", "aps", "rps"})) {
    const merge::display_list_mode mode = run::keyword_is(keyword, "dps")   ? merge::display_list_mode::only_listed
                                          : run::keyword_is(keyword, "aps") ? merge::display_list_mode::add_listed
                                                                            : merge::display_list_mode::hide_listed;
    (void)merge::set_part_display_flags(rc, mode);
  }
  // The keyword "p" matches none of the branches above and comes straight here. The record is read
  // after the changes, so part_shown reflects them.
  const std::span<const int32_t> r = run::part_range_record(std::as_const(rc.ws), current);
  // Only a display word of exactly 1 counts as shown; a record too short to hold the word counts
  // as not shown.
  part_shown = r.size() >= static_cast<std::size_t>(run::part_display_word) && r[run::part_display_word - 1] == 1 ? 1 : 0;
  return true;
}

bool change_3d_curve_display_list(run::run_context& rc, const std::string& keyword) {
  run::command_io& io = rc.io;
  run::work_space& ws = rc.ws;
  const int32_t count = geometry::curve3d_count(ws);
  // With defined_only set, curves that are not defined keep their flag. A number without a record
  // is skipped in either case.
  const auto set_flag = [&ws](int32_t n, int32_t value, bool defined_only) {
    geometry::curve3d_view curve;
    if (!geometry::curve3d_record_of(ws, n, curve)) return;
    if (!defined_only || curve.is_defined()) curve.set_display_flag(value);
  };
  if (display_keyword_in(keyword, {"dcd", "acd", "rcd"})) {
    const std::string_view prompt = run::keyword_is(keyword, "dcd")   ? " 3D curve to be displayed:"
                                    : run::keyword_is(keyword, "acd") ? " 3D curve to be added to the picture:"
                                                                      : " 3D curve to be removed from the picture:";
    int32_t n = 0;
    float real = 0.0f;
    if (run::read_number(io, prompt, real, n) != 0) return false;
    geometry::curve3d_reader curve;
    // The order of the tests matters: the record is looked up only for a number within 1 to count.
    // With 4 curves, 0 gets the first message, 5 the second, and 3 the third if it has no record
    // or is not defined.
    const char* refusal = n < 1       ? " error - 3D curve number must be positive"
                          : n > count ? " error - 3D curve number out of range"
                          : !geometry::curve3d_record_of(ws, n, curve) || !curve.is_defined()
                              ? " error - 3D curve not defined"
                              : nullptr;
    if (refusal != nullptr) {
      run::write_message(io, refusal);
      run::report_input_error(io);
      return false;
    }
    if (run::keyword_is(keyword, "dcd")) {
      // Undefined curves are cleared too, so no old flag survives beside the chosen curve. This
      // runs after the checks, so a refused number leaves the list alone.
      for (int32_t m = 1; m <= count; ++m) set_flag(m, 0, false);
    }
    set_flag(n, run::keyword_is(keyword, "rcd") ? 0 : 1, false);
    return true;
  }
  if (display_keyword_in(keyword, {"dacd", "racd"})) {
    // Unlike dcd, both of these commands touch defined curves only, so a flag on an undefined
    // curve stays as it was.
    for (int32_t m = 1; m <= count; ++m) set_flag(m, run::keyword_is(keyword, "dacd") ? 1 : 0, true);
    return true;
  }
  // Any keyword that reaches this point and is neither dcds nor acds hides the listed curves, so
  // callers must pass curve keywords only.
  const merge::display_list_mode mode = run::keyword_is(keyword, "dcds")   ? merge::display_list_mode::only_listed
                                        : run::keyword_is(keyword, "acds") ? merge::display_list_mode::add_listed
                                                                           : merge::display_list_mode::hide_listed;
  return merge::set_3d_curve_display_flags(rc, count, mode) == 0;
}

// The keyword groups share no word, so the order of the tests does not matter. A recognised
// command returns redraw_check even when it was refused; whether the content is redrawn depends on
// request_picture_update.
part_command_exit run_part_display_list_command(part_picture_call& c, const std::string& keyword) {
  if (display_keyword_in(keyword, {"ap", "rp", "p", "dap", "dps", "dp", "aps", "rps"})) {
    // The part's shown flag in the picture state is passed by reference, so it is already up to
    // date when the redraw is requested.
    if (change_part_display_list(c.rc, keyword, c.state.part_shown_flag)) c.rc.pictures.request_picture_update();
    return part_command_exit::redraw_check;
  }
  if (display_keyword_in(keyword, {"dsd", "dasd", "asd", "dsds", "asds", "rsds", "rsd", "rasd", "ansd"})) {
    // No request is made here, because change_part_surface_list makes its own once it succeeds.
    change_part_surface_list(c, keyword);
    return part_command_exit::redraw_check;
  }
  if (display_keyword_in(keyword, {"dcd", "acd", "rcd", "dcds", "acds", "rcds", "racd", "dacd"})) {
    if (change_3d_curve_display_list(c.rc, keyword)) c.rc.pictures.request_picture_update();
    return part_command_exit::redraw_check;
  }
  // The two listings change no display word and therefore request no picture update.
  if (run::keyword_is(keyword, "cdinfo")) {
    merge::list_3d_curve_info(c.rc, geometry::curve3d_count(c.rc.ws));
    return part_command_exit::redraw_check;
  }
  if (run::keyword_is(keyword, "sdinfo")) {
    merge::list_surface_info(c.rc, part_surface_count(c));
    return part_command_exit::redraw_check;
  }
  return part_command_exit::not_mine;
}

}  // namespace hf::graphics
