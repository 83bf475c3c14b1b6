// Titles, captions and picture options: the commands that set what the
// pictures print and draw around the model.
#include "commands/pictures/picture_option_commands.h"

#include <span>

#include "commands/command_context.h"
#include "merge/commands/listings.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"

namespace hf::commands {

// Each command reads its words through the run's command_io and writes the result into the
// picture_options it is handed, except box, which only consumes its line. The switch commands read
// their keyword before touching an option, so a failed read returns taken with every setting as it
// was. Once a keyword has been read they return picture_changed, even when the word was refused
// and only an error was reported.
handled_code title_command(command_context& cc, run::picture_options& options, const std::string&) {
  run::take_model_title(cc.run.io, options);
  return handled_code::taken;
}

handled_code caption_command(command_context& cc, run::picture_options& options, const std::string&) {
  run::command_io& io = cc.run.io;
  std::string option;
  if (run::read_keyword(io, " CAP, ON, or OFF:", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "cap")) {
    options.display_title_length = merge::take_rest_of_line(io, std::span<char>(options.display_title));
    // New text needs the update step only while the caption is printed. Text entered while the
    // flag is 0 is kept, and the request made by "on" brings it up later.
    if (options.caption_flag == 1) options.request_picture_update();
  } else if (run::keyword_is(option, "off")) {
    options.caption_flag = 0;
    options.request_picture_update();
  } else if (run::keyword_is(option, "on")) {
    options.caption_flag = 1;
    options.request_picture_update();
  } else {
    run::report_input_error(io, " error - illegal caption option");
  }
  return handled_code::picture_changed;
}

handled_code grid_command(command_context& cc, run::picture_options& options, const std::string&) {
  run::command_io& io = cc.run.io;
  // Marked before the option is read, so the keyword counts as a picture command even when the
  // read fails or the option is refused.
  run::mark_picture_word(io);
  std::string option;
  if (run::read_keyword(io, " option:", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "on")) {
    options.grid_flag = 1;
    options.request_picture_update();
  } else if (run::keyword_is(option, "off")) {
    options.grid_flag = 0;
    options.request_picture_update();
  } else {
    run::report_input_error(io, " error - illegal grid option");
  }
  return handled_code::picture_changed;
}

handled_code triad_command(command_context& cc, run::picture_options& options, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  std::string option;
  if (run::read_keyword(io, " option:", option) != 0) return handled_code::taken;
  if (run::keyword_is(option, "on")) {
    options.triad_flag = 1;
    // Sets the word directly where grid calls request_picture_update, so a change to that method
    // does not reach triad.
    options.picture_update_word = 1;
  } else if (run::keyword_is(option, "off")) {
    options.triad_flag = 0;
    options.picture_update_word = 1;
  } else {
    run::report_input_error(io, " error - illegal triad option");
  }
  return handled_code::picture_changed;
}

handled_code box_command(command_context& cc, const std::string&) {
  (void)run::take_rest_of_line(cc.run.io);
  return handled_code::taken;
}

}  // namespace hf::commands
