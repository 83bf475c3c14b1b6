// Typed lines longer than a command line, with the first piece the console
// cuts from each and whether the rest is comment: one table that the cut of
// the console, the item scanner and the word reader are all run through, so
// that the three split a line by one rule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hf::testing_support {

struct typed_line_case {
  const char* what;
  std::string text;
  std::size_t piece;     // the length of the first piece
  bool rest_is_comment;  // the piece drops the rest of the line, for the item scanner
  // The same for the word reader, for which of the separators only ";" ends
  // a word and a ";" begins one as any other character does.
  bool rest_is_comment_for_words;
};

// A typed line runs as one in its pieces: a "c" or "$" comment that a piece
// opens takes the rest of the line (nothing of it is left to run, and no cut
// is said), as do the escape character and the word "escape", and a quoted
// item that would pass column 80 begins the next piece whole.
inline std::vector<typed_line_case> typed_line_cases() {
  const std::string info = "info $ the count of nodes before the tolerance; then the tolerance, not the     end";
  const std::string res = "res 1 1 1 2 2 2 i 1.2 $ a long comment typed on and on to pass the eighty columns of a line";
  const std::string pad(61, 'p');
  const std::string quoted = pad.substr(0, 60) + " include \"inc/typed part.hf\"";  // the quote in column 70
  return {
      {"dollar comment", info, 80, true, true},
      {"dollar comment after a command", res, 80, true, true},
      {"c comment after a separator", std::string(30, 'x') + ";c " + std::string(60, 'y'), 80, true, false},
      {"an upper-case C comment", "tp 0.1 C " + std::string(80, 'z'), 80, true, true},
      {"the escape character", "res 1 1 \x1b" + std::string(85, 'z'), 80, true, true},
      {"the word escape", "res 1 1 escape " + std::string(40, 'z') + " " + std::string(40, 'y'), 80, true, true},
      {"a word that begins with escape", "tp ESCAPED " + std::string(40, 'z') + " " + std::string(40, 'y'), 80, true,
       true},
      {"escape inside a word is none", "tp xescape " + std::string(40, 'z') + " " + std::string(40, 'y'), 52, false,
       false},
      {"cyli is no comment", std::string(70, 'a') + " cyli " + std::string(20, 'b'), 76, false, false},
      {"a joined $ is no comment", std::string(70, 'a') + " $x " + std::string(20, 'b'), 74, false, false},
      {"quoted item moved whole", quoted, 69, false, false},
      {"quote after a separator", pad.substr(0, 60) + " include=\"inc/typed part.hf\"", 69, false, false},
      // The last blank of the 80 columns stands inside a quoted item closed in column 80.
      {"a closed quote keeps its blanks", std::string(60, 'q') + " \"a b c d e f g h i\" zzz", 61, false, false},
      {"a quote in a brace comment", "{ \" } " + std::string(70, 'q') + " \"r s\"", 77, false, false},
      {"a quoted item longer than a line", "\"" + std::string(50, 'q') + " " + std::string(50, 'r'), 52, false, false},
      {"an item with a quote inside", std::string(70, 'a') + " b\"c d" + std::string(20, 'e'), 75, false, false},
  };
}

}  // namespace hf::testing_support
