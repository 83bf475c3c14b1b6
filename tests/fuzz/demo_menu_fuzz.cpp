// Fuzz target of the demonstration menu file: the input is the store's
// "menus" file, extracted and read, then its menus walked from the main menu
// down through the digits of their entries (a bounded number of menus).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "fuzz_support.h"
#include "ui/demo/demo_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  constexpr int max_menus_read = 40;
  ui::demo_menu_state s;
  s.extract_menu_file = [data, size](std::string& temp_path) {
    temp_path = fuzz::write_input_file("menus", data, size);
    return static_cast<int64_t>(size);
  };
  std::deque<std::string> keys{""};
  for (int read = 0; read < max_menus_read && !keys.empty(); ++read) {
    const std::string key = keys.front();
    keys.pop_front();
    ui::demo_menu menu;
    if (ui::read_demo_menu(s, key, menu) != ui::demo_menu_status::ok) break;
    for (std::size_t e = 0; e < menu.entries.size() && e < 9; ++e) {
      if (menu.entries[e].file.empty() && key.size() < ui::demo_menu_max_depth) {
        keys.push_back(key + static_cast<char>('1' + e));
      }
    }
  }
  ui::close_demo_menu(s);
  return 0;
}
