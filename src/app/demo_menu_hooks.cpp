// Demonstration menu hooks: the driver's choice of the next problem, from the
// menu window of the demonstration store, built with the widget toolkit of
// the window interface.
#include "app/demo_menu_hooks.h"

#include <memory>
#include <string>

#include "ui/demo/demo_menu.h"
#include "ui/phase/phase_interface.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_demo_menu_hook(commands::command_context& cc, ui::window_interface& wi) {
  auto menu = std::make_shared<ui::demo_menu_state>();
  cc.choose_demo_problem = [menu, &wi](std::string& problem) {
    // The run before has ended: its windows go, and the next run opens its own.
    ui::close_run_windows(wi);
    switch (ui::run_demo_menu(wi, *menu, problem)) {
      case ui::demo_menu_choice::problem:
        // The window stays hidden while the problem runs.
        ui::hide_demo_menu(wi, *menu);
        return 0;
      case ui::demo_menu_choice::end_demonstration:
        ui::close_demo_menu(*menu);
        return 1;
      case ui::demo_menu_choice::no_menu:
        break;
    }
    return 2;
  };
}

}  // namespace hf::app
