// TASCflow writer: the passes over the grid database library (a silent dry
// run that sizes its work areas, then the writing pass, again with more
// workspace where the library asks for it), the subgrids declared from the
// super-block records and the pair of files closed into place together.
#include "io/cfd/tascflow/tascflow_writer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io/cfd/checks/collapsed_corner_edges.h"
#include "io/cfd/grid_block_inputs.h"
#include "io/cfd/joining/block_layout.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "io/cfd/tascflow/tascflow_model_pass.h"
#include "io/tasclib/grd_records.h"
#include "io/tasclib/tasclib.h"
#include "run/comments/saved_comments.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/settings/interface_generation_switch.h"
#include "run/text/text_utilities.h"
#include "run/units/unit_files.h"

namespace hf::io {

namespace {

namespace tl = tasclib;

constexpr int32_t grd_unit = 13;
constexpr int32_t bcf_unit = 93;

// The bounds of sub-grid s; false when it has no record or an extent the
// library's INTEGER words cannot hold.
bool read_block_record(const run::run_context& rc, int32_t s, block_size& b) {
  const std::optional<super_block_bounds> r = find_sub_grid_record(rc.comments, s);
  if (!r || r->ni() > INT32_MAX || r->nj() > INT32_MAX || r->nk() > INT32_MAX) return false;
  b = {static_cast<int32_t>(r->ni()), static_cast<int32_t>(r->nj()), static_cast<int32_t>(r->nk())};
  return true;
}

// Steps 1-6 of both passes: the library set up and every block dimensioned.
// Returns false when the pass stops (ierr set).
bool declare_subgrids(run::run_context& rc, tl::tasclib& t, const std::string& base, tl::work_spaces ws,
                      std::vector<block_size>& blocks, int32_t& ierr, bool& reported) {
  tl::TGINIT(t, ws, 1, ierr);
  if (ierr == 0) tl::TGFILE(t, "grd", base + ".grd", "f", ierr);
  if (ierr == 0) tl::TGFILE(t, "bcf", base + ".bcf", "f", ierr);
  const int32_t n = super_block_count(rc.comments);
  if (ierr == 0) tl::TWNGBL(t, n, ierr);
  reported = ierr != 0;
  if (ierr != 0) return false;
  blocks.assign(static_cast<std::size_t>(n), block_size{});
  for (int32_t s = 1; s <= n; ++s) {
    block_size& b = blocks[static_cast<std::size_t>(s - 1)];
    if (!read_block_record(rc, s, b)) {
      run::write_message(rc.io, " internal error - bad grid count");
      ierr = 1;
      return false;
    }
    tl::TWGDIM(t, b.ni, b.nj, b.nk, s == 1 ? "MAIN" : "", s, ierr);
    if (ierr != 0) {
      reported = true;
      return false;
    }
  }
  return true;
}


// The final step: on success the files are closed into place together
// (tl::close_grid_pair); on a failure every file of the pass is removed. A
// failure the library has not reported yet (the driver's own) is reported
// here.
int finish(tl::tasclib& t, int32_t& ierr, bool reported) {
  if (ierr != 0) {
    if (!reported) tl::TGPERR(t, 0, ierr);
    tl::discard_tasclib_files(t);
    int32_t ignored = 0;
    tl::TGCLOS(t, ignored);
    return 0;
  }
  const int files = (t.bcf_open ? 1 : 0) + (t.grd.open ? 1 : 0);
  if (!tl::close_grid_pair(t)) {
    ierr = 10502;
    tl::discard_tasclib_files(t);
    int32_t ignored = 0;
    tl::TGCLOS(t, ignored);
    return 0;
  }
  tl::TGCLOS(t, ierr);
  return ierr != 0 ? 0 : files;
}

}  // namespace

namespace {

// The opening of the writing pass and of its dry run: the notice, the GRD
// unit freed, and the base name without trailing blanks (empty: ierr 1).
std::string start_tascflow_pass(run::run_context& rc, const std::string& base_name, int32_t& ierr) {
  run::write_message(rc.io, " creating TASCFLOW GRD and BCF files");
  if (rc.io.units.is_open(grd_unit)) (void)rc.io.units.close(grd_unit, run::close_disposition::remove);
  std::string base = base_name.substr(0, static_cast<std::size_t>(run::trimmed_length(base_name)));
  if (base.empty()) ierr = 1;
  return base;
}

void use_writer_units(tl::tasclib& t) {
  tl::grd_file_unit(t, grd_unit);
  tl::bcf_file_unit(t, bcf_unit);
}

}  // namespace

void write_tascflow_grid_files(run::run_context& rc, const cfd_model_nodes& nodes, const grid_block_inputs& inputs,
                               const std::string& base_name, tascflow_work_areas work, int interface_switch,
                               int64_t& real_need, int64_t& integer_need, int32_t& ierr, int& files) {
  real_need = 0;
  integer_need = 0;
  files = 0;
  const std::string base = start_tascflow_pass(rc, base_name, ierr);
  if (base.empty()) return;
  tl::tasclib t(rc.io);
  use_writer_units(t);
  std::vector<block_size> blocks;
  bool reported = false;
  ierr = 0;
  if (declare_subgrids(rc, t, base, {work.reals, work.integers}, blocks, ierr, reported) &&
      !write_tascflow_subgrids(rc, t, nodes, inputs, blocks, work, interface_switch, real_need, integer_need, ierr,
                               reported) &&
      (ierr == more_real_workspace || ierr == more_integer_workspace)) {
    tl::discard_tasclib_files(t);
    return;
  }
  files = finish(t, ierr, reported);
}

void estimate_tasclib_workspace(run::run_context& rc, const std::string& base_name, int64_t& integer_words,
                                int64_t& real_words, int32_t& ierr) {
  const std::string base = start_tascflow_pass(rc, base_name, ierr);
  if (base.empty()) return;
  tl::tasclib t(rc.io);
  use_writer_units(t);
  std::vector<block_size> blocks;
  bool reported = false;
  ierr = 0;
  if (declare_subgrids(rc, t, base, {}, blocks, ierr, reported)) {
    int32_t gn1 = 0, gn2 = 0, gn3 = 0;
    std::string label;
    tl::TRGDIM(t, gn1, gn2, gn3, label, 0, ierr);
    if (ierr == 0) {
      const int64_t total = int64_t{gn1} * gn2 * gn3;
      std::vector<patch_record> patches;
      if (read_patch_records(rc, patches) != 0) patches.clear();
      const interface_face_counts f = count_interface_faces(patches);
      integer_words = std::max(integer_words, 2 * std::max({8 * f.faces + 8 + 13 * f.nodes + 12 * f.cells,
                                                            2 * total, total + 300}));
      real_words = std::max(real_words, 3 * total);
    }
  }
  int32_t ignored = 0;
  tl::discard_tasclib_files(t);
  tl::TGCLOS(t, ignored);
}

namespace {

// A base name that names a folder ("sl/", "sl/.", "."): its files would be
// hidden ones inside it (sl/.grd).
bool names_a_folder(const std::string& base) {
  const std::size_t slash = base.find_last_of('/');
  const std::string last = slash == std::string::npos ? base : base.substr(slash + 1);
  struct stat st {};
  return (last.empty() || last == "." || last == "..") && ::stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path ("." for a bare name, "/" at the root).
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether folder is a process's table of descriptors (/proc/N/fd or
// /proc/N/task/M/fd, as /proc/self/fd and /dev/fd resolve).
bool is_descriptor_folder(const std::string& folder) {
  char resolved[PATH_MAX];
  if (::realpath(folder.c_str(), resolved) == nullptr) return false;
  const std::string real(resolved);
  if (!real.starts_with("/proc/") || !real.ends_with("/fd")) return false;
  const std::string between = real.substr(6, real.size() - 9);
  const std::size_t task = between.find("/task/");
  const auto one_name = [](const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; };
  return task == std::string::npos ? one_name(between)
                                   : one_name(between.substr(0, task)) && one_name(between.substr(task + 6));
}

// A base name that names a device, a FIFO, a socket or a descriptor
// (/dev/stdout, /dev/fd/1, /proc/self/fd/3, through links or not): the two
// files of the pair cannot go into the one stream it names.
bool names_a_stream(const std::string& base) {
  struct stat st {};
  if (::stat(base.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return true;
  std::string name = base;
  constexpr int most_links_followed = 40;
  for (int n = 0; n < most_links_followed; ++n) {
    if (is_descriptor_folder(folder_of(name))) return true;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.c_str(), target, sizeof target - 1);
    if (length <= 0) return false;
    const std::string next(target, static_cast<std::size_t>(length));
    name = next.starts_with("/") ? next : folder_of(name) + "/" + next;
  }
  return false;
}

// The inputs of the model's super blocks, built once a file for every
// pass of the writer.
grid_block_inputs tascflow_block_inputs(const run::run_context& rc, const cfd_model_nodes& nodes) {
  return grid_block_inputs::of(rc.comments, super_block_count(rc.comments), nodes, tl::grd_real_digits);
}

}  // namespace

int write_tascflow_files(run::run_context& rc, const cfd_model_nodes& nodes, const grid_block_inputs& inputs,
                         const std::string& base_name, int interface_switch) {
  // Names the system would refuse are refused before anything is written,
  // and so are a folder, as a grid file over a folder is, and a stream.
  const std::string base = base_name.substr(0, static_cast<std::size_t>(run::trimmed_length(base_name)));
  if (!base.empty() && names_a_folder(base)) {
    run::write_message(rc.io, " error - cannot write grid file " + base);
    run::write_open_failure_reason(rc.io, EISDIR);
    return 0;
  }
  if (!base.empty() && names_a_stream(base)) {
    run::write_message(rc.io, " error - cannot write grid file " + base);
    run::write_message(rc.io, "   it names a device or a descriptor: the GRD and BCF files cannot go");
    run::write_message(rc.io, "   into one stream; give the base name of two files");
    return 0;
  }
  for (const char* suffix : {".grd", ".bcf"}) {
    const std::string name = base + suffix;
    if (const int status = base.empty() ? run::io_ok : run::check_output_name(name); status != run::io_ok) {
      run::write_message(rc.io, " error - cannot write grid file " + name);
      run::write_open_failure_reason(rc.io, status);
      return 0;
    }
  }
  if (!base.empty() && run::report_outputs_sharing_file(rc.io, base + ".grd", base + ".bcf")) return 0;
  int64_t integer_words = 0, real_words = 0;
  int32_t ierr = 0;
  {
    // The dry run is silent: its lines are neither shown nor counted.
    const int32_t quiet = rc.io.messages.quiet_flag;
    rc.io.messages.quiet_flag = 1;
    estimate_tasclib_workspace(rc, base_name, integer_words, real_words, ierr);
    rc.io.messages.quiet_flag = quiet;
  }
  // A work area beyond the INTEGER range is not given: the library then
  // reports the workspace it lacks.
  std::vector<float> reals;
  std::vector<int32_t> integers;
  int files = 0;
  for (int pass = 0; pass < 3; ++pass) {
    try {
      reals.assign(static_cast<std::size_t>(std::min<int64_t>(real_words, INT32_MAX)), 0.0f);
      integers.assign(static_cast<std::size_t>(std::min<int64_t>(integer_words, INT32_MAX)), 0);
    } catch (const std::bad_alloc&) {
      reals = {};
      integers = {};
    }
    int64_t real_need = 0, integer_need = 0;
    write_tascflow_grid_files(rc, nodes, inputs, base_name, {reals, integers}, interface_switch, real_need,
                              integer_need, ierr, files);
    if (ierr == more_real_workspace && real_need > real_words) {
      real_words = real_need;
    } else if (ierr == more_integer_workspace && integer_need > integer_words) {
      integer_words = integer_need;
    } else {
      break;
    }
  }
  return files;
}

int write_tascflow_files(run::run_context& rc, const cfd_model_nodes& nodes, const std::string& base_name,
                         int interface_switch) {
  return write_tascflow_files(rc, nodes, tascflow_block_inputs(rc, nodes), base_name, interface_switch);
}

int write_tascflow_model(run::run_context& rc, const cfd_model_nodes& nodes, const std::string& base_name) {
  const grid_block_inputs inputs = tascflow_block_inputs(rc, nodes);
  warn_of_collapsed_corner_edges(rc, nodes, grid_file_reader::tascflow, inputs.resolution);
  return write_tascflow_files(rc, nodes, inputs, base_name, run::tascint_switch(rc.settings, run::tascint_read_only));
}

}  // namespace hf::io
