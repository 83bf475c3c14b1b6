// Keyword reader and IF blocks: every phase loop and most commands take their
// next word here. The reader returns the first eight characters of the next
// item in lower case, or a quoted text, and runs IF, ELSEIF, ELSE and ENDIF
// blocks on the way, never returning the keywords of skipped lines.
#pragma once

#include <string>
#include <string_view>

#include "run/command_io.h"

namespace hf::run {

// keyword: 8 characters, blank-padded. A quoted item gives a double quote and
// seven blanks, its inside (case kept) in io.quoted_text / quoted_length.
// Returns 0, or 1 when cancelled or an error was reported.
[[nodiscard]] int read_keyword(command_io& io, std::string_view prompt, std::string& keyword);

// True when the keyword without its trailing blanks equals word.
bool keyword_is(const std::string& keyword, std::string_view word);

}  // namespace hf::run
