// Window interface hooks: the console line source, the message writer, the
// notifications and the end of a run, filled when windows are shown.
#include "app/window_interface_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dialogue_hooks.h"
#include "platform/command_line.h"
#include "run/input/input_line.h"
#include "run/messages/end_of_run.h"
#include "run/text/text_utilities.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/demo_step_panel.h"
#include "ui/command_window/pending_input.h"
#include "ui/event_loop/command_line_reader.h"
#include "ui/event_loop/demo_panel_wait.h"
#include "ui/phase/window_startup.h"

namespace hf::app {

namespace {

// The interface of the current run; set up by the first hook a run calls.
struct interface_run {
  ui::window_interface* wi = nullptr;
  commands::command_context* cc = nullptr;
  bool started = false;
};

void ensure_started(interface_run& r) {
  if (r.started) return;
  r.started = true;
  start_window_interface_for_process(*r.wi, r.cc->run.io.windows_enabled != 0 ? 1 : 0);
}

// A message of the run: a line of its own in the transcript, and on
// standard output as without windows.
void show_message(ui::window_interface& wi, std::string_view text) { ui::console_show_line(wi.console, text); }

// The commentary lines and button labels that "echo" and "dopts" stored
// since the panel was last shown: the lines replace the panel's old ones.
void take_demo_text(interface_run& r) {
  commands::demo_console_text& d = r.cc->presentation.demo;
  ui::demo_panel& p = r.wi->demo;
  for (int32_t k = 0; k < d.line_count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    ui::add_demo_text_line(p, std::string_view(d.lines[i].data(), d.lines[i].size()), d.line_lengths[i]);
  }
  d.line_count = 0;
  if (d.options_length > 0) {
    ui::set_demo_buttons(p, std::string_view(d.options_text.data(), d.options_text.size()), d.options_length);
    d.options_length = 0;
  }
}

}  // namespace

void install_window_interface_hooks(commands::command_context& cc, ui::window_interface& wi) {
  auto run = std::make_shared<interface_run>(interface_run{&wi, &cc, false});
  run::io_hooks& hooks = cc.run.io.hooks;
  hooks.next_console_line = [run](run::command_io& io, std::string_view prompt, std::string& line) {
    ensure_started(*run);
    // The windows follow the phase of the loop that asks for the line
    // (phase word 1 control, 2 part, 3 merge; interface modes 2 to 4).
    if (const int32_t mode = io.phase_word + 1; mode >= 2 && mode <= 4 && mode != run->wi->interface_phase_word)
      ui::set_output_state(run->wi->notifications, mode);
    ui::command_line_text text;
    text.fill(' ');
    int32_t length = 0;
    take_demo_text(*run);
    const int code = ui::run_demo_panel(*run->wi, prompt, text, length);
    if (code == -1) {
      run::end_run(io, run::end_normal);
      return 0;
    }
    // A button of the step panel: 1 resume, 2 end, 3 show the panel again.
    if (code > 0) {
      line.clear();
      return code <= 3 ? code : 3;
    }
    line.assign(ui::line_text(text, length));
    // The typed line at its prompt, its control characters made visible as
    // in every line of the transcript; a window action's text is not echoed
    // in the command window, so not here either.
    if (!run->wi->command.window_action_line) {
      const std::string shown = run::visible_text(line);
      std::fwrite(prompt.data(), 1, prompt.size(), stdout);
      std::fwrite(shown.data(), 1, shown.size(), stdout);
      std::fputc('\n', stdout);
    }
    // A typed line past the 80 columns of a command line runs in pieces:
    // where it was cut is said before the first piece runs.
    if (const int32_t column = run->wi->command.cut_after_column; column > 0) run::warn_typed_line_cut(io, column);
    return 0;
  };
  hooks.drop_rest_of_typed_line = [run](run::command_io&) {
    if (!run->started) return;
    ui::drop_rest_of_pending_line(run->wi->console, run->wi->command);
    ui::drop_rest_of_queued_segment(run->wi->queue);
  };
  hooks.set_pause_time = [run](int seconds) {
    ensure_started(*run);
    ui::set_demo_delay(run->wi->demo, seconds);
  };
  hooks.set_auto_resume = [run](int flag) {
    ensure_started(*run);
    ui::set_demo_pause_flag(run->wi->demo, flag);
  };
  cc.expressions.counters.demonstration_answer = [run] {
    return run->started ? static_cast<float>(ui::get_demo_choice(run->wi->demo)) : 0.0f;
  };
  hooks.append_console_text = [run](run::command_io&, std::string_view text) {
    ensure_started(*run);
    show_message(*run->wi, text);
  };
  hooks.set_output_state = [run](int code) {
    ensure_started(*run);
    ui::set_output_state(run->wi->notifications, code);
  };
  hooks.flush_drawing = [run](int code) {
    if (run->started) ui::flush_drawing(run->wi->registry, code);
  };
  hooks.end_window_interface = [run] {
    if (run->started) ui::close_window_interface(*run->wi);
    run->started = false;
  };
}

void start_window_interface_for_process(ui::window_interface& wi, int gui_flag) {
  wi.windows_exist = true;
  wi.gui_flag = gui_flag;
  ui::startup_options options;
  const int count = platform::count_arguments();
  for (int n = 0; n <= count; ++n) options.arguments.push_back(platform::get_argument(n));
  const char* home = std::getenv("HOME");
  options.home = home != nullptr ? home : "";
  ui::start_window_interface(wi, options);
  wi.follow_main_area = [&wi] { ui::follow_main_area_and_redraw(wi); };
  wi.clear_place_for_child = [&wi](int32_t& x, int32_t& y, int32_t& side) {
    ui::clear_place_for_child(wi, x, y, side);
  };
  start_dialogue_boxes(wi);
}

}  // namespace hf::app
