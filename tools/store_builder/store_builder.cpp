// hexforge-store: writes a copy of an executable with a demonstration file
// store appended.
//
//   hexforge-store <input-executable> <output> <name>=<path>... | <path>...
//
// Each <name>=<path> stores the file at <path> under <name>; a bare <path>
// stores it under its file name. Names are at most 32 bytes, case counts.

#include "platform/demo_file_store.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* describe(hf::platform::store_write_status status) {
  using hf::platform::store_write_status;
  switch (status) {
    case store_write_status::ok:
      return "done";
    case store_write_status::bad_name:
      return "name empty, longer than 32 bytes, ending in a blank or given twice";
    case store_write_status::too_many_entries:
      return "more than 100 files";
    case store_write_status::cannot_read_input:
      return "cannot read the file";
    case store_write_status::cannot_write_output:
      return "cannot write the output";
    case store_write_status::too_large:
      return "the store would exceed 4 GiB";
  }
  return "failed";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: hexforge-store <input-executable> <output> <name>=<path>... | <path>...\n", stderr);
    return 2;
  }
  std::vector<hf::platform::demo_store_input> entries;
  for (int k = 3; k < argc; ++k) {
    const std::string_view item(argv[k]);
    const std::size_t equals = item.find('=');
    if (equals != std::string_view::npos) {
      entries.push_back({std::string(item.substr(0, equals)), std::string(item.substr(equals + 1))});
    } else {
      const std::size_t slash = item.rfind('/');
      const std::string_view name = slash == std::string_view::npos ? item : item.substr(slash + 1);
      entries.push_back({std::string(name), std::string(item)});
    }
  }
  std::string problem;
  const auto status = hf::platform::write_demo_store(argv[1], argv[2], entries, &problem);
  if (status != hf::platform::store_write_status::ok) {
    std::fprintf(stderr, "hexforge-store: %s: %s\n", problem.c_str(), describe(status));
    return 1;
  }
  return 0;
}
