// Run driver: the first-run sizing of the work space, the phases of a run in
// their order, and the batch driver that runs one command file.
#include "commands/driver/run_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "commands/driver/control_phase.h"
#include "commands/wiring/run_hooks.h"
#include "commands/driver/run_setup.h"
#include "merge/merge_loop.h"
#include "platform/command_line.h"
#include "platform/options_file.h"
#include "platform/program_entry.h"
#include "platform/system_services.h"
#include "platform/window/win_main.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/parallel_rows.h"
#include "run/work_space/material_records.h"
#include "solver/model/joints.h"

namespace hf::commands {
namespace {

constexpr int64_t default_work_space_words = 5'000'000;
constexpr int64_t max_work_space_megabytes = 2000;
constexpr int32_t max_thread_count = 1024;
// The options of the program, as the unknown-option warning and the usage list them.
constexpr std::string_view options_line = "            Options : i= o= s= len= threads= -nogui -v -bg";

std::string non_blank_characters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// The "len" specifier starting at argument first: its text with blanks
// removed, taken from up to three arguments ("len=64", "len= 64",
// "len =64", "len = 64"); empty when an argument it needs is missing.
std::string collect_len_specifier(int first, int count) {
  std::string text = non_blank_characters(platform::get_argument(first).substr(3));
  int next = first + 1;
  if (text.empty()) {
    if (next > count) return {};
    text += non_blank_characters(platform::get_argument(next++));
  }
  if (text == "=") {
    if (next > count) return {};
    text += non_blank_characters(platform::get_argument(next));
  }
  if (text.size() > 80) return {};
  return text;
}

// The megabytes of a specifier "=m", or -1 when it is not valid.
int64_t parse_len_megabytes(const std::string& text) {
  if (text.size() < 2 || text[0] != '=') return -1;
  const std::string digits = text.substr(1, 78);
  int64_t m = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    m = m * 10 + (c - '0');
    if (m > max_work_space_megabytes) return -1;
  }
  if (m < 1) return -1;
  return m;
}

// The command file of the command line (platform::command_file_arguments),
// or an empty name.
std::string command_file_argument() {
  const std::vector<std::string> names = platform::command_file_arguments();
  return names.empty() ? std::string{} : names.front();
}

// Two command files on the command line: which one was meant is unknown, so
// the program stops before any run.
void refuse_second_command_file() {
  const std::vector<std::string> names = platform::command_file_arguments();
  if (names.size() < 2) return;
  print_line(" Hexforge : Error : More than one command file named:");
  std::string named = "More than one command file named:";
  for (const std::string& name : names) {
    print_line(std::string(20, ' ') + name);
    named += " " + name;
  }
  platform::fatal_exit(1, named);
}

// The count of "threads=N" (or of HEXFORGE_THREADS), 0 when absent or not
// a whole number from 1 to max_thread_count.
int32_t parse_thread_count(std::string_view text) {
  if (text.empty() || text.size() > 4) return 0;
  int32_t n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
  }
  return n <= max_thread_count ? n : 0;
}

// The warnings of thread counts that are no whole number from 1 to
// max_thread_count, each with the count the run uses instead.
void report_invalid_thread_counts(const std::vector<std::string>& arguments, bool environment, int32_t used) {
  const std::string using_line = "            Using Thread Count : " + std::to_string(used);
  for (const std::string& arg : arguments) {
    print_line(" Hexforge : Warning : Invalid \"" + arg + "\" specifier (1 to " + std::to_string(max_thread_count) +
               ")");
    print_line(using_line);
  }
  if (environment) {
    print_line(" Hexforge : Warning : Invalid HEXFORGE_THREADS value (1 to " + std::to_string(max_thread_count) + ")");
    print_line(using_line);
  }
}

}  // namespace

int64_t get_work_space_size() {
  // MemoryLen is in millions of bytes; sizes beyond what "len=" allows are
  // taken as the largest allowed size, so that word numbers stay 32-bit.
  int64_t fallback = platform::get_memory_size_option() / 4;
  if (fallback > max_work_space_megabytes * run::words_per_megabyte) {
    fallback = max_work_space_megabytes * run::words_per_megabyte;
  }
  if (fallback <= 0) fallback = default_work_space_words;

  const int count = platform::count_arguments();
  for (int n = 1; n <= count; ++n) {
    if (platform::get_argument(n).rfind("len", 0) != 0) continue;
    const int64_t m = parse_len_megabytes(collect_len_specifier(n, count));
    if (m > 0) return m * run::words_per_megabyte;
    print_line(" Hexforge : Warning : Invalid \"len=\" specifier");
    print_line("            Using Default Size : " + std::to_string(fallback / run::words_per_megabyte) +
               " Megabytes");
    return fallback;
  }
  return fallback;
}

void read_command_line_options(run::run_context& rc) {
  rc.io.windows_enabled = 1;
  bool version = false;
  bool help = false;
  // The "threads=" values that are no count, each said once the count in use is known.
  std::vector<std::string> invalid_threads;
  const int count = platform::count_arguments();
  for (int n = 1; n <= count; ++n) {
    const std::string arg = platform::get_argument(n);
    if (arg == "-nogui") rc.io.windows_enabled = 0;
    if (arg == "-v") version = true;
    if (platform::is_help_option(arg)) help = true;
    if (arg.rfind("threads=", 0) == 0) {
      rc.thread_count = parse_thread_count(std::string_view(arg).substr(8));
      if (rc.thread_count == 0) invalid_threads.push_back(arg);
    }
  }
  bool invalid_environment = false;
  if (rc.thread_count == 0) {
    const char* threads = std::getenv("HEXFORGE_THREADS");
    if (threads != nullptr && *threads != '\0') {
      rc.thread_count = parse_thread_count(threads);
      invalid_environment = rc.thread_count == 0;
    }
  }
  report_invalid_thread_counts(invalid_threads, invalid_environment, run::resolve_thread_count(rc.thread_count));
  for (const std::string& arg : platform::unknown_option_arguments()) {
    print_line(" Hexforge : Warning : Unknown option " + arg + " ignored");
    print_line(options_line);
  }
  // A request for the usage is answered and nothing is run, as "-v" is.
  if (help) {
    print_line(" Usage : hexforge [-nogui] [-v] [len=M] [threads=N] [i=]COMMANDS");
    print_line(options_line);
    platform::fatal_exit(0);
  }
  // With worker threads the scratch files are written behind the run as well.
  rc.io.units.set_scratch_write_behind(run::resolve_thread_count(rc.thread_count) > 1);
  if (version) {
    print_line(version_line());
    print_line(notice_line());
    platform::fatal_exit(0);
  }
  refuse_second_command_file();
  // Without windows on the screen the program runs as it does with "-nogui".
  if (!platform::window::windows_are_shown()) rc.io.windows_enabled = 0;
}

void report_work_space_exhausted(run::run_context& rc, int64_t words_in_use, int64_t words_requested) {
  // Messages reach standard output with windows and without.
  const std::string lines[] = {
      " error - too much memory requested",
      "   Words of memory in use = " + run::format_integer(words_in_use, 20) + ".",
      "   Words of additional memory requested = " + run::format_integer(words_requested, 20) + ".",
      "   Re-execute Hexforge using the len=m option on the",
      "   execution line, where m is the number of megabytes",
      "   for Hexforge to use as work space. The default is 20.",
  };
  for (const std::string& line : lines) run::write_message(rc.io, line);
  run::end_run(rc.io, 2);
}

void run_driver(command_context& cc, std::string_view command_file) {
  run::run_context& rc = cc.run;
  if (!rc.first_run_done) {
    read_command_line_options(rc);
    const int64_t words = get_work_space_size();
    if (!rc.ws.allocate(words)) {
      const std::string lines[] = {
          " Hexforge : Error : Too Much Memory Requested",
          "            Current Setting :" + std::to_string(words / run::words_per_megabyte) + " Megabytes"};
      for (const std::string& line : lines) print_line(line);
      platform::fatal_exit(1, lines[0] + "\n" + lines[1]);
    }
    rc.ws.set_memory_ceiling(platform::memory_ceiling_bytes() / 4);
    rc.first_run_done = true;
  }
  rc.ws.set_claim_limit(rc.ws.length());
  rc.run_command_file_name = std::string(command_file);

  open_run_files(rc, rc.run_command_file_name);
  if (rc.io.run_ended) return;
  if (!set_up_run(rc)) return;
  rc.pending_keyword = run::pad_right("", 8);
  rc.part_exit_keyword = run::pad_right("", 8);

  // The merge phase keeps its state from one visit to the next within the run.
  merge::merge_session merge_state;
  // The picks of the windows read the merged model through it while the run lasts.
  struct active_merge_guard {
    command_context& cc;
    ~active_merge_guard() { cc.merge_session = nullptr; }
  } active_merge{cc};
  cc.merge_session = &merge_state;
  merge::merge_hooks merge_hooks;
  wire_run_hooks(cc, merge_state, merge_hooks);
  int back_to_control = 0;  // non-zero on a re-entry of the merge phase

  for (;;) {
    int leave = 0;
    run_control_phase(cc, rc.pending_keyword, leave);
    if (leave == 1 || rc.io.run_ended) return;

    // The node arrays of the last part are empty now, and so are the picture
    // windows' data slots that held the copies' scratch: their storage goes
    // back, in one pass of moves, so that the merge arrays take the memory the
    // part phase already used. A slot that still holds words keeps it.
    using run::ws_slot;
    constexpr ws_slot part_phase_slots[] = {
        ws_slot::part_x, ws_slot::part_y, ws_slot::part_z, ws_slot::part_status, ws_slot::part_boundary,
        ws_slot::node_value_pairs, ws_slot::reserved_138, ws_slot::reserved_139, ws_slot::reserved_140,
        ws_slot::reserved_141, ws_slot::reserved_142, ws_slot::reserved_143, ws_slot::reserved_144,
        ws_slot::reserved_145};
    rc.ws.release_ws_array_capacities(part_phase_slots);

    // Size the arrays of the merge phase.
    const run::mesh_counts& n = rc.counts;
    const int64_t nodes = n.node_count;
    const int64_t merge_work = std::max<int64_t>(nodes, 200) +
                               std::max<int64_t>(2 * nodes, int64_t{n.face_count} + n.shell_count + n.beam_count) +
                               2 * nodes + 5;
    // The arrays that exist grow first, in one pass, and merge_work is made
    // after them at the end of the layout: made first, it would move with
    // their growth. The node display bits take the two bits a node the merge
    // phase marks.
    if (!run::size_material_tables(rc.ws, n.highest_material) ||
        !rc.ws.set_ws_array_length(run::ws_slot::global_nodes, 5 * nodes)) {
      return;
    }
    if (rc.ws.get_ws_array_length(run::ws_slot::node_display_bits) < (nodes + 15) / 16 &&
        !rc.ws.set_ws_array_length(run::ws_slot::node_display_bits, (nodes + 15) / 16)) {
      return;
    }
    if (!rc.ws.grow_ws_arrays() || !rc.ws.set_ws_array_length(run::ws_slot::merge_work, merge_work)) return;

    // The shared constraints take their nodes in order, as the merge reads them.
    solver::compact_shared_constraints(cc.part->records.joints);
    int restart = 0;
    merge::run_merge_phase(rc, merge_state, merge_hooks, restart, back_to_control, rc.pending_keyword);
    cc.part->earlier_parts.forget();  // the merge phase may have rewritten the part records
    if (rc.io.run_ended) return;
    if (run::flush_point_buffer(rc) != 0) return;  // a write error has ended the run
    rc.state.set_state_word(run::state_word::node_count, n.node_count);
    rc.state.set_state_word(run::state_word::last_point_record, rc.points.point_record_number);
    if (back_to_control == 0) return;
  }
}

void restore_run_start_state(command_context& cc) {
  run::run_context& rc = cc.run;
  rc.ws.reset_for_next_run();
  run::reset_command_io_for_run(rc.io);
  rc.counts = run::mesh_counts{};
  run::reset_point_buffer(rc.points);
  rc.points.point_record_number = 0;
  run::clear_global_transformations(rc.global_transforms);
  run::reset_scratch_record_files(rc.scratch);
  rc.settings.reset_for_run();
  rc.pending_keyword.clear();
  rc.part_exit_keyword.clear();
  cc.part->active_levels = part::active_level_stack{};
  cc.part->increments = part::replication_increments{};
  cc.part->records = part::part_record_state{};  // the joints of one problem never reach the next
  rc.pictures.reset_for_run();
  rc.comments.reset_for_run();
  cc.model_settings.reset_for_run();
  cc.definitions.reset_for_run();
  cc.model_data.reset_for_run();
  cc.boundary_planes = {};
  cc.curves_2d.reset_for_run();
  cc.curves_3d.table = {};
  cc.surface_definitions.reset_for_run();
  cc.iges.reset_for_run();
  if (cc.picture_hooks != nullptr && cc.picture_hooks->reset_view_for_run) cc.picture_hooks->reset_view_for_run();
}

int demonstration_driver(command_context& cc) {
  run::run_context& rc = cc.run;
  // Started without a command file, with windows and a store that holds a
  // menu: the menu chooses each run until the user ends the demonstration.
  const std::string command_file = command_file_argument();
  if (command_file.empty() && cc.choose_demo_problem) {
    std::string problem;
    int choice = cc.choose_demo_problem(problem);
    if (choice != 2) {
      while (choice == 0) {
        run_driver(cc, problem);
        if (!rc.io.run_ended) run::end_run(rc.io, 1);
        restore_run_start_state(cc);
        choice = cc.choose_demo_problem(problem);
      }
      return 0;
    }
  }
  // Otherwise the command file of the command line is the one run.
  run_driver(cc, command_file);
  if (!rc.io.run_ended) {
    // The phases ended without the end of a run ("continue"): close it now.
    run::end_run(rc.io, 1);
  }
  return rc.io.exit_status;
}

}  // namespace hf::commands
