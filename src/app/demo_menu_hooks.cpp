// Demonstration menu hooks: the driver's choice of the next problem, from the
// menu window of the demonstration store.
#include "app/demo_menu_hooks.h"

#include <memory>
#include <string>

#include "ui/demo/demo_menu.h"

namespace hf::app {

void install_demo_menu_hook(commands::command_context& cc) {
  auto menu = std::make_shared<ui::demo_menu_state>();
  cc.choose_demo_problem = [menu](std::string& problem) {
    switch (ui::run_demo_menu(*menu, problem)) {
      case ui::demo_menu_choice::problem:
        // The window stays hidden while the problem runs.
        ui::hide_demo_menu(*menu);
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
