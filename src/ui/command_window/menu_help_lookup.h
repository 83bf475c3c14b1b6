// Menu help lookup: finds a command word in a phase menu file (the help index
// of the phase) and gives the entry's full name, its category and the lines
// that describe it, as "help WORD" shows them.
//
// Menu file layout, one entry:
//   columns 1-2   free
//   3 to c - 1    the keyword, upper case, at most 15 characters (c <= 18)
//   c             ":"
//   c + 1 ...     the category, up to the first blank or column 50
// followed by description lines that start with three blanks (usage,
// prompts, effect), which no lookup matches. A line whose columns 1-4 are
// "PART" ends the search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hf::ui {

inline constexpr std::size_t menu_index_columns = 50;
inline constexpr std::size_t menu_name_chars = 15;

struct menu_help_entry {
  std::string name;      // the full keyword, trailing blanks cut
  std::string category;  // at most 15 characters
  std::vector<std::string> description;
};

enum class menu_help_status : int32_t { found, not_found, no_menu_file };

// The first line whose columns 3 onward start with word (upper case, the
// typed word completed) answers; a keyword running past column 17, a line
// without a colon or an empty category ends the search unanswered.
[[nodiscard]] menu_help_status lookup_menu_help(const std::string& path, std::string_view word,
                                                menu_help_entry& entry);

// The help text of an entry: "* NAME (category)" and the description lines.
[[nodiscard]] std::vector<std::string> menu_help_lines(const menu_help_entry& entry);

// The menu file of a phase (1 control, 2 part, 3 merge): "menu.data1" to 3.
[[nodiscard]] std::string phase_menu_file_name(int32_t phase);

// The first word of a typed line, letters raised, at most 15 characters.
[[nodiscard]] std::string menu_help_word(std::string_view text);

// A line typed without windows that asks for help (its first four letters
// "help", in any case): its help lines, or "* COMMAND/CATEGORY NOT FOUND".
// Returns false, leaving lines empty, for any other line.
bool answer_typed_help(std::string_view typed, const std::string& menu_folder, int32_t phase,
                       std::vector<std::string>& lines);

}  // namespace hf::ui
