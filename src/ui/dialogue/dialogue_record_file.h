// The dialogue record file (unit 46): 58-character records chaining the
// texts of long dialogue fields.
#pragma once

#include <cstdint>

namespace hf::ui {

// Filled by the record file's owner.
struct dialogue_record_file {
};

}  // namespace hf::ui
