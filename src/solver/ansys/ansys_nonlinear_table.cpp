// The groups of the ANSYS nonlinear table command. Each group fills its
// locations of the scratch table; a refused answer is reported (an input
// error) and the question asked again; an abandoned read ends the command.
#include "solver/ansys/ansys_nonlinear_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string_view>
#include <utility>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

// One location of the mp group read as labelled values.
struct ansys_mp_location {
  // First table word of the run, counted from 1; it is also the number the user types after "nl"
  // to choose this row.
  int32_t location;
  std::string_view text;
  std::string_view label;
  // Number of consecutive words asked. A count of 0 marks a row that the search in
  // read_material_group passes over, because its values are read by a branch of their own.
  int count;
};

// Each row fills words location to location + count - 1, so "nl97" asks KXX1 to KXX6 into words
// 97-102 and the next run starts at 103. A new row must not run into its neighbour: the two runs
// of three, 259-261 and 262-264, already touch.
constexpr std::array<ansys_mp_location, 18> ansys_mp_locations = {{
    {97, "Thermal Cond. (x), ", "KXX", 6},        {151, "Thermal Cond. (y), ", "KYY", 6},
    {205, "Thermal Cond. (z), ", "KZZ", 6},       {103, "Electrical Cond. (x), ", "VXX", 6},
    {157, "Electrical Cond. (y), ", "VYY", 6},    {211, "Electrical Cond. (z), ", "VZZ", 6},
    {262, "Imag. dielectric const. ", "e", 3},    {109, "Mag. Coercive force (x) ", "MGXX", 6},
    {163, "Mag. Coercive force (y) ", "MGYY", 6}, {217, "Mag. Coercive force (z) ", "MGZZ", 6},
    {115, "Thermal Gradient (x) ", "TX", 6},      {169, "Thermal Gradient (y) ", "TY", 6},
    {223, "Thermal Gradient (z) ", "TZ", 6},      {121, "Electrical Gradient (x) ", "TX", 6},
    {175, "Electrical Gradient (y) ", "TY", 6},   {229, "Electrical Gradient (z) ", "TZ", 6},
    {259, "Ratios of \"mu\"", " mur", 3},         {133, {}, {}, 0},  // piezoelectric matrix
}};

// The reader of one command: the scratch table and the input. Every ask_
// function answers false when the input was abandoned (or the run ended).
class ansys_nl_reader {
 public:
  // Both arguments are kept as references, so the run context and the scratch table must outlive
  // the reader. The table should arrive filled with undefined_real, since the store step later
  // tells given words from omitted ones by that value.
  ansys_nl_reader(run::run_context& rc, ansys_scratch_table& t) : rc_(rc), t_(t) {}

  // The group; false when abandoned.
  bool read_group(int32_t& identifier);

 private:
  // Locations count from 1 as in the ANSYS table, so at(1) is t_[0]. The location must lie within
  // the table; callers get it from constants or from a number they have already matched against
  // accepted ones.
  float& at(int location) { return t_[static_cast<std::size_t>(location - 1)]; }
  bool ended() const { return rc_.io.run_ended; }
  // The end of the run is tested after the read, so a read that itself ends the run also counts as
  // abandoned, and the word is then not acted on.
  bool ask_word(std::string_view prompt, std::string& word) {
    return !run::read_keyword_status(rc_.io, prompt, word) && !ended();
  }
  bool ask_integer(std::string_view prompt, int32_t& v) { return !run::read_number_status(rc_.io, prompt, v) && !ended(); }
  // The answer goes straight into the table, before any check of its value. A caller that refuses
  // it must therefore have the same word written again before the group completes.
  bool ask_real(std::string_view prompt, int location) {
    return !run::read_real_status(rc_.io, prompt, at(location)) && !ended();
  }
  // Hands the reader a window on the table itself, starting at word first. The capacity may be a
  // count typed for an earlier list; a negative one is raised to 0 because the conversion to an
  // unsigned size would otherwise make a huge window.
  bool ask_list(std::string_view name, int first, int capacity, int32_t& count) {
    std::span<float> values(t_.data() + first - 1, static_cast<std::size_t>(std::max(capacity, 0)));
    return !run::read_list_status(rc_.io, name, values, count) && !ended();
  }
  void refuse(std::string_view text) { run::write_message_checked(rc_.io, text, true); }
  void refuse(std::string_view text, const std::string& word) {
    refuse(std::string(text) + run::pad_right(word, run::keyword_length));
  }
  bool labelled(std::string_view text, std::string_view label, int n, int offset, int first);
  bool ask_positive(std::string_view prompt, int location, std::string_view message);

  bool read_material_group();
  bool read_bh_curve();
  bool read_source_group();
  bool read_source_constants(int32_t s);
  bool read_plastic_group();
  bool read_creep_group(int32_t& identifier);
  bool read_creep_kind(int32_t form);
  bool read_concrete_group();
  bool read_empirical_group();
  bool read_secondary_creep_group();

  run::run_context& rc_;
  ansys_scratch_table& t_;
};

// Asks n values into consecutive words from first. The offset shifts the number shown in the
// prompt, not the place of storage: label "H", n 5, offset 1, first 56 prompts for H2 to H6 and
// stores them in words 56-60. Values read before an abandoned one stay in the scratch table, which
// the command then drops.
bool ansys_nl_reader::labelled(std::string_view text, std::string_view label, int n, int offset, int first) {
  for (int i = 1; i <= n; ++i) {
    const std::string prompt = " " + std::string(text) + " " + std::string(label) + std::to_string(offset + i) + ":";
    if (!ask_real(prompt, first + i - 1)) return false;
  }
  return true;
}

// A value that must be greater than 0, asked until it is.
bool ansys_nl_reader::ask_positive(std::string_view prompt, int location, std::string_view message) {
  for (;;) {
    // Each new answer overwrites the refused one in the same word, so on a true return the word
    // holds the accepted value.
    if (!ask_real(prompt, location)) return false;
    if (at(location) > 0.0f) return true;
    refuse(message);
  }
}

// Chooses the group by keyword and lets its reader fill the table. An unknown keyword is refused
// and asked again before a material number is requested. On a true return, identifier names the
// table that the values are to be stored under.
bool ansys_nl_reader::read_group(int32_t& identifier) {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Nonlinear Property:", word)) return false;
    identifier = 1;
    // These two come before the table below because they treat the identifier differently: src
    // asks for no number and keeps 1, while crp asks for the number itself, so that it can repeat
    // that question when the form is refused.
    if (run::keyword_is(word, "src")) return read_source_group();
    if (run::keyword_is(word, "crp")) return read_creep_group(identifier);
    using group_reader = bool (ansys_nl_reader::*)();
    struct group { std::string_view word; group_reader read; };
    // Groups that share one pattern: a material number is asked here, then the member function
    // runs with no arguments. A group that needs to change the identifier cannot be a row, since
    // the pointer type has no parameter for it.
    constexpr std::array<group, 5> groups = {{
        {"mp", &ansys_nl_reader::read_material_group}, {"pla", &ansys_nl_reader::read_plastic_group},
        {"cmd", &ansys_nl_reader::read_concrete_group}, {"emp", &ansys_nl_reader::read_empirical_group},
        {"sec", &ansys_nl_reader::read_secondary_creep_group},
    }};
    const auto g = std::find_if(groups.begin(), groups.end(), [&](const group& x) { return run::keyword_is(word, x.word); });
    if (g == groups.end()) {
      refuse(" error - Invalid Material Property");
      continue;
    }
    if (!ask_integer(" Material Number:", identifier)) return false;
    return (this->*(g->read))();
  }
}

// Loops over "nlN" words until ";". Locations 56, 133 and 271 have layouts of their own and are
// handled before the table search; the others are plain labelled runs. Options may come in any
// order, and a repeated one overwrites its earlier values.
bool ansys_nl_reader::read_material_group() {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Material Option or ;", word)) return false;
    if (run::keyword_is(word, ";")) return true;
    int32_t location = 0;
    if (!parse_nl_location(word, location)) {
      refuse(" error - Invalid Material Option ", word);
      continue;
    }
    if (location == 56) {
      if (!read_bh_curve()) return false;
      continue;
    }
    if (location == 133) {  // piezoelectric matrix
      // Asked row by row but stored column by column: e(i,j) goes to word 132 + i + 6(j - 1). So
      // e11 is word 133, e12 is 139, e21 is 134 and the last, e63, is 150, just before the KYY run
      // at 151.
      for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 3; ++j) {
          const std::string prompt = " Piezoelectric matrix elem. e" + std::to_string(i) + std::to_string(j) + ":";
          if (!ask_real(prompt, 132 + i + 6 * (j - 1))) return false;
        }
      }
      continue;
    }
    if (location == 271) {  // stiffness matrix, the upper triangle by rows
      // A running counter replaces an index formula because the rows shrink: c11 to c16 take words
      // 271-276, c22 to c26 take 277-281, and c66 ends the 21 values at word 291. The order of the
      // two loops therefore fixes the storage order.
      int next = 271;
      for (int i = 1; i <= 6; ++i) {
        for (int j = i; j <= 6; ++j) {
          const std::string prompt = " Stiffness matrix elem. c" + std::to_string(i) + std::to_string(j) + ":";
          if (!ask_real(prompt, next++)) return false;
        }
      }
      continue;
    }
    const auto row = std::find_if(ansys_mp_locations.begin(), ansys_mp_locations.end(),
                                  [&](const ansys_mp_location& l) { return l.location == location && l.count > 0; });
    // The word had the right form but its number starts no known run. For example "nl98" is
    // refused, although word 98 belongs to the KXX run that is reached through "nl97".
    if (row == ansys_mp_locations.end()) {
      refuse(" error - Invalid Magnetic Option ", word);
      continue;
    }
    if (!labelled(row->text, row->label, row->count, 0, row->location)) return false;
  }
}

// B-H curve of 6, 14 or 21 points; the first point of each curve is not asked.
bool ansys_nl_reader::read_bh_curve() {
  // The three sizes share words 56-96 but divide them differently, so only these counts are
  // accepted. The prompts start at point 2, hence one value fewer than the number of points in
  // each run.
  int32_t points = 0;
  for (;;) {
    if (!ask_integer(" No of points on B-H curve:", points)) return false;
    if (points == 6 || points == 14 || points == 21) break;
    refuse(" error - invalid number of B-H curve pts");
  }
  if (points == 6) {
    if (!labelled("value of mag. field intens.", "H", 5, 1, 56)) return false;
    // One run of field intensities in words 56-60 serves six flux density curves, which start at
    // words 62, 68, 74, 80, 86 and 92. Each curve takes five words, and the sixth word of each
    // block is left as it was.
    for (int first = 62; first <= 92; first += 6) {
      if (!labelled("value of mag. flux dens.", "B", 5, 1, first)) return false;
    }
    return true;
  }
  // Intensities go to words 56-68, and two flux density curves to 70-82 and 84-96. The chain of &&
  // stops at the first abandoned run.
  if (points == 14) {
    return labelled("mag. field intens.", "H", 13, 1, 56) && labelled("mag. flux dens.", "B", 13, 1, 70) &&
           labelled("mag. flux dens.", "B", 13, 1, 84);
  }
  // With 21 points there is room for one flux density curve: intensities in words 56-75, densities
  // in 77-96.
  return labelled("mag. field intens.", "H", 20, 1, 56) && labelled("mag. flux dens.", "B", 20, 1, 77);
}

// Reads options until ";". The single values are stored at the location typed, while location 61
// opens a nested loop for one source and comes back here afterwards, so several sources can be
// given in one command.
bool ansys_nl_reader::read_source_group() {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Source Option or ;", word)) return false;
    if (run::keyword_is(word, ";")) return true;
    int32_t location = 0;
    const bool parsed = parse_nl_location(word, location);
    if (parsed && location == 55) {
      if (!ask_real(" Mag. permeability of free space:", 55)) return false;
    } else if (parsed && location == 56) {
      if (!ask_real(" No. of Repeated Sources:", 56)) return false;
    } else if (parsed && location == 58) {
      if (!ask_real(" No. of modified NR iterations:", 58)) return false;
    } else if (parsed && location == 57) {
      std::string units(run::keyword_length, ' ');
      for (;;) {
        if (!ask_word(" System of Units:", units)) return false;
        if (run::keyword_is(units, "mks") || run::keyword_is(units, "cgs")) break;
        refuse(" error - Invalid System of Units ", units);
      }
      // The unit system is kept as a code, 1 for mks and 2 for cgs. The loop above lets no other
      // word through, so testing for mks alone is enough.
      at(57) = run::keyword_is(units, "mks") ? 1.0f : 2.0f;
    } else if (parsed && location == 61) {
      int32_t s = 0;
      for (;;) {
        if (!ask_integer(" Source identifier:", s)) return false;
        // The range must be checked before read_source_constants, which turns the identifier into
        // a table offset without testing it again.
        if (s >= 1 && s <= 26) break;
        refuse(" error - Source Identifier out of Range ");
      }
      if (!read_source_constants(s)) return false;
    } else {
      refuse(" error - Invalid Source Option ", word);
    }
  }
}

// Reads the constants of source s until ";". Here "nlN" means constant N of the source, not a word
// of the whole table as it does in the other groups.
bool ansys_nl_reader::read_source_constants(int32_t s) {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Source Constant Type or ;", word)) return false;
    if (run::keyword_is(word, ";")) return true;
    int32_t c = 0;
    if (!parse_nl_location(word, c)) {
      refuse(" error - Invalid Source Constant Type ", word);
      continue;
    }
    // Each source owns 13 words from word 61 on. Constant 1 of source 1 is word 61, constant 2 of
    // source 3 is 60 + 26 + 2 = 88, and constant 13 of source 26 is word 398. The sum is formed
    // before c is checked, but it is used only in the cases that accept c.
    const int b = 60 + 13 * (s - 1) + c;
    bool ok = true;
    switch (c) {
      case 1: {
        std::string kind(run::keyword_length, ' ');
        constexpr std::array<std::string_view, 3> kinds = {"coil", "bar", "arc"};
        for (;;) {
          if (!ask_word(" Type of Source:", kind)) return false;
          const auto k = std::find_if(kinds.begin(), kinds.end(), [&](std::string_view w) { return run::keyword_is(kind, w); });
          if (k != kinds.end()) {
            // The position in the list gives the stored code: coil 1, bar 2, arc 3. Reordering the
            // names would change what is stored.
            at(b) = static_cast<float>(k - kinds.begin() + 1);
            break;
          }
          refuse(" error - Invalid Source Type ", kind);
        }
        break;
      }
      case 2: ok = ask_real(" Current of Source:", b); break;
      case 3: ok = ask_real(" Characteristic Length:", b); break;
      case 6: ok = ask_real(" Number of Integration pts.:", b); break;
      case 13: ok = ask_real(" Arc Angle:", b); break;
      // One option fills two words, constants 4 and 5. That is why 5 has no case of its own and is
      // refused when typed.
      case 4: ok = ask_real(" Cross-section Dim. dx:", b) && ask_real(" Cross-section Dim. dy or dz:", b + 1); break;
      case 7: {
        constexpr std::array<std::string_view, 6> prompts = {
            " X-Coordinate of Origin:", " Y-Coordinate of Origin:", " Z-Coordinate of Origin:",
            " THXY Orientation Angle:", " THYZ Orientation Angle:", " THXZ Orientation Angle:"};
        // Fills constants 7 to 12 in the order of the prompts, so 8 to 12 cannot be chosen singly.
        // The test of ok ends the loop at the first abandoned answer.
        for (std::size_t k = 0; k < prompts.size() && ok; ++k) ok = ask_real(prompts[k], b + static_cast<int>(k));
        break;
      }
      // Shows the characters after "nl". The substring is in range because parse_nl_location has
      // already accepted the word, so it has at least those two letters.
      default: refuse(" error - invalid Source Identifier " + word.substr(2, 6)); break;
    }
    if (!ok) return false;
  }
}

// Sets the model code in word 13 and then reads the data of that model. The models lay out the
// words from 14 on in their own ways, so the code is what tells a reader of the table which layout
// applies.
bool ansys_nl_reader::read_plastic_group() {
  std::string model(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Type of Plastic Model:", model)) return false;
    if (run::keyword_is(model, "bikh")) {
      at(13) = 10.0f;
      int32_t temperatures = 0;
      int32_t count = 0;
      // The number of temperatures read becomes the capacity of the other two lists, so neither
      // can take more values than there are temperatures. With four temperatures, words 19-22 are
      // filled and the yield stresses have room in 25-28, the slopes in 31-34.
      return ask_list("temperatures", 19, 6, temperatures) && ask_list("yield stress", 25, temperatures, count) &&
             ask_list("second slope", 31, temperatures, count);
    }
    if (run::keyword_is(model, "anis")) {
      at(13) = 11.0f;
      constexpr std::array<std::string_view, 18> prompts = {
          " Tensile Strength (x):", " Tensile Strength (y):", " Tensile Strength (z):",
          " Tangent Moduli (x):", " Tangent Moduli (y):", " Tangent Moduli (z):",
          " Compressive Yield Stress (x):", " Compressive Yield Stress (y):", " Compressive Yield Stress (z):",
          " Tangent Moduli (x):", " Tangent Moduli (y):", " Tangent Moduli (z):",
          " Shear Yield Stress (x):", " Shear Yield Stress (y):", " Shear Yield Stress (z):",
          " Tangent Moduli (x):", " Tangent Moduli (y):", " Tangent Moduli (z):"};
      // The prompts are in storage order, words 19 to 36 in blocks of three for x, y and z.
      // Several texts are alike, so it is their position that tells them apart.
      for (std::size_t k = 0; k < prompts.size(); ++k) {
        if (!ask_real(prompts[k], 19 + static_cast<int>(k))) return false;
      }
      return true;
    }
    if (run::keyword_is(model, "drpr")) {
      at(13) = 13.0f;
      return ask_real(" Cohesion Value:", 25) && ask_real(" Angle of Internal Friction:", 31) &&
             ask_real(" Amount of Dilitancy:", 37);
    }
    // The remaining three models share one layout. The value 0 stands for no match and so cannot
    // serve as a model code; comparing it exactly is sound because the value comes straight from
    // these constants.
    const float code = run::keyword_is(model, "mkhp") ? 17.0f
                       : run::keyword_is(model, "mihp") ? 18.0f
                       : run::keyword_is(model, "nlel") ? -2.0f
                                                        : 0.0f;
    if (code == 0.0f) {
      refuse(" error - Invalid Plastic Model ", model);
      continue;
    }
    at(13) = code;
    int32_t count = 0;
    if (!ask_list("of at most 5 Strains", 14, 5, count)) return false;
    std::string tag(run::keyword_length, ' ');
    for (;;) {
      if (!ask_word("Constant Set Tag or ;", tag)) return false;
      if (run::keyword_is(tag, ";")) return true;
      constexpr std::array<std::string_view, 5> tags = {"nl19", "nl25", "nl31", "nl37", "nl43"};
      const auto t = std::find_if(tags.begin(), tags.end(), [&](std::string_view w) { return run::keyword_is(tag, w); });
      if (t == tags.end()) {
        refuse(" error - invalid temperature/stress set ", tag);
        continue;
      }
      // Each set takes six words, the temperature first and then up to five stresses, and its tag
      // names the first word. "nl31" is index 2, so first is 19 + 12 = 31 and the stresses go to
      // 32-36. The tag list must keep this spacing of six.
      const int first = 19 + 6 * static_cast<int>(t - tags.begin());
      if (!ask_real(" Temperature:", first) || !ask_list("Value of Stress", first + 1, 5, count)) return false;
    }
  }
}

// Reads the constants for a form that read_creep_group has accepted and already put in word 6.
// Constants that a form fixes are written without a question, so that they also replace what an
// earlier command left in the stored table.
bool ansys_nl_reader::read_creep_kind(int32_t form) {
  constexpr std::string_view c1_positive = " Value of C1 ( > 0)";
  constexpr std::string_view c1_message = " error - invalid value for C1";
  if (form == 0 || form == 1) return labelled("Value of Constant ", "C", 4, 0, 1);
  if (form == 2) return labelled("Value of Constant ", "C", 5, 0, 1);
  if (form == 13) {
    at(7) = 0.0f;
    return ask_positive(c1_positive, 1, c1_message) && ask_real(" Value of C2:", 2) && ask_real(" Value of C3:", 3) &&
           ask_real(" Value of C4:", 4) && ask_real(" Value of C5:", 5);
  }
  if (form == 14) {
    at(1) = 1.0f;
    return ask_real(" Value of C2:", 2) && ask_real(" Value of C3:", 3);
  }
  if (form == 15) {
    if (!ask_real(" Value of C1:", 1) || !ask_positive(" Value of C2 ( > 0)", 2, c1_message)) return false;
    // The numbers pass over words 5 and 6. Word 6 holds the form of the equation, and writing a
    // constant there would destroy it.
    constexpr std::array<std::pair<std::string_view, int>, 8> rest = {{
        {" Value of C3:", 3}, {" Value of C4:", 4}, {" Value of C7:", 7}, {" Value of C8:", 8},
        {" Value of C9:", 9}, {" Value of C10:", 10}, {" Value of C11:", 11}, {" Value of C12:", 12}}};
    for (const auto& [prompt, location] : rest) {
      if (!ask_real(prompt, location)) return false;
    }
    return true;
  }
  // Forms 9, 10 and 11: the type of creep equation.
  std::string kind(run::keyword_length, ' ');
  // The equation types allowed depend on the form: "de" goes with 9 and 10, "mrp" with 11, and
  // "rp" and "rpe" with all three. A type that does not suit the form is refused like an unknown
  // word.
  for (;;) {
    if (!ask_word(" Type of Creep Equation:", kind)) return false;
    if ((form == 9 || form == 10) && run::keyword_is(kind, "de")) {
      at(4) = 0.0f;
      at(7) = 0.0f;
      if (!ask_real(c1_positive, 1)) return false;
      // On a refusal, form 9 asks for C1 alone until it is positive. Form 10 goes back to the
      // type, and the refused value cannot survive there: "de" asks for word 1 again, and "rp" and
      // "rpe" set it to 1.
      if (at(1) <= 0.0f) {
        refuse(c1_message);
        if (form == 10) continue;  // form 10 asks the type again
        if (!ask_positive(c1_positive, 1, c1_message)) return false;
      }
      return ask_real(" Value of C2:", 2) && ask_real(" Value of C3:", 3);
    }
    if (form == 11 && run::keyword_is(kind, "mrp")) {
      at(7) = 0.0f;
      at(1) = 1.0f;
      return ask_real(" Value of C2:", 2) && ask_real(" Value of C3:", 3) && ask_real(" Value of C4:", 4);
    }
    if (run::keyword_is(kind, "rp") || run::keyword_is(kind, "rpe")) {
      // Word 4 holds the type here: 0 for "de", 1 for "rp" and 2 for "rpe". With "mrp" the same
      // word takes the constant C4 instead.
      at(4) = run::keyword_is(kind, "rp") ? 1.0f : 2.0f;
      at(7) = 0.0f;
      at(1) = 1.0f;
      return ask_real(" Value of C2:", 2) && ask_real(" Value of C3:", 3);
    }
    refuse(" error - invalid creep option ", kind);
  }
}

// A refused form asks again from the material number.
bool ansys_nl_reader::read_creep_group(int32_t& identifier) {
  constexpr std::array<int32_t, 9> forms = {0, 1, 2, 9, 10, 11, 13, 14, 15};
  for (;;) {
    if (!ask_integer(" Material Number:", identifier)) return false;
    int32_t form = 0;
    if (!ask_integer(" Form of Creep Equation:", form)) return false;
    if (std::find(forms.begin(), forms.end(), form) != forms.end()) {
      // The form is stored only once accepted, so a refused form leaves nothing in the table; the
      // identifier is simply asked again.
      at(6) = static_cast<float>(form);
      return read_creep_kind(form);
    }
    refuse(" error - invalid form of creep equation");
  }
}

// The first option fixes how many values each later run has: 6 for "a", 1 for "b", 5 for "c". Runs
// are then read until ";", until one that completes the group, or until the single value at
// location 85.
bool ansys_nl_reader::read_concrete_group() {
  std::string option(run::keyword_length, ' ');
  int n = 0;
  for (;;) {
    if (!ask_word(" Concrete Material Option:", option)) return false;
    n = run::keyword_is(option, "a") ? 6 : run::keyword_is(option, "b") ? 1 : run::keyword_is(option, "c") ? 5 : 0;
    if (n > 0) break;
    refuse(" error - Invalid Concrete Material Option: ", option);
  }
  struct concrete_location {
    int32_t location;
    std::string_view text;
    std::string_view label;
    // When true, the group ends after this run without waiting for ";". The two crack entries are
    // false, so both can be given before a run that ends the group.
    bool completes;
    std::string_view positive_message;  // empty: no test
  };
  // The runs start at least six words apart, which is what lets the largest count, 6, fit without
  // reaching the next one. Words 85-90 are skipped here because location 85 is read as a single
  // value.
  constexpr std::array<concrete_location, 7> locations = {{
      {55, "Open Crack Shear Trans. ", "STO", false, {}},
      {61, "Closed Crack Shear Trans. ", "STC", false, {}},
      {67, "Ult. Uniaxial Tensile Stress ", "UUT", true, {}},
      {73, "Ult. Uniaxial Comp. Stress ", "UUC", true, " error - Ult. Uniaxial Comp. Stresses must be positive"},
      {79, "Ult. Biaxial Comp. Stress ", "UBC", true, " error - Ult. Biaxial Comp. Stresses must be positive"},
      {91, "Ult. Biaxial Comp. Stress ", "UBC", true, {}},
      {97, "Ult. Uniaxial Comp. Stress ", "UUC", true, {}},
  }};
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Concrete Data Option or ; ", word)) return false;
    if (run::keyword_is(word, ";")) return true;
    int32_t location = 0;
    const bool parsed = parse_nl_location(word, location);
    if (parsed && location == 85) return ask_real(" Ambient Hydrostatic Stress State:", 85);
    const auto l = std::find_if(locations.begin(), locations.end(), [&](const concrete_location& c) { return c.location == location; });
    if (!parsed || l == locations.end()) {
      refuse(" error - Invalid Concrete Data Option: ", word);
      continue;
    }
    // The positive test covers the whole run. If one of the n values is 0 or less, the message is
    // given and all n are asked again, not just the bad one.
    for (;;) {
      if (!labelled(l->text, l->label, n, 0, l->location)) return false;
      if (l->positive_message.empty()) break;
      const auto first = t_.begin() + (l->location - 1);
      if (std::all_of(first, first + n, [](float v) { return v > 0.0f; })) break;
      refuse(l->positive_message);
    }
    if (l->completes) return true;
  }
}

bool ansys_nl_reader::read_empirical_group() {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (!ask_word(" Empirical Constants Option or ; ", word)) return false;
    if (run::keyword_is(word, ";")) return true;
    int32_t location = 0;
    const bool parsed = parse_nl_location(word, location);
    if (parsed && location == 1) {
      // The Reynolds numbers in 1-6, their friction values in 7-12.
      if (!labelled("Reynolds Number Values ", "C", 6, 0, 1) || !labelled("Corresponding Friction Values ", "MU", 6, 0, 7)) {
        return false;
      }
    } else if (parsed && location == 25) {
      // The offset of 24 makes the prompts agree with the storage: C25 to C30 go into words 25 to
      // 30.
      if (!labelled("Constraints for Film Coef. ", "C", 6, 24, 25)) return false;
    } else {
      refuse(" error - Invalid Empirical Constants Option ", word);
    }
  }
}

// Asks for the equation type until it is 0 or 1, then for three constants. Each constant goes into
// the word of its own number, and the type into word 12.
bool ansys_nl_reader::read_secondary_creep_group() {
  int32_t type = 0;
  for (;;) {
    if (!ask_integer(" Type of Creep Equation:", type)) return false;
    if (type == 0 || type == 1) break;
    refuse(" error - Invalid Option for Secondary Creep Eqn.");
  }
  at(12) = static_cast<float>(type);
  return ask_real(" Creep Constant C7:", 7) && ask_real(" Creep Constant C8:", 8) && ask_real(" Creep Constant C10:", 10);
}

}  // namespace

// Reads the digits after "nl" up to the first blank, so "nl25" gives 25 and "nl007" gives 7. A
// bare "nl" or a character that is not a digit gives false and leaves location unchanged. "nl0" is
// accepted as 0, so callers must compare the result with the locations they know.
bool parse_nl_location(const std::string& word, int32_t& location) {
  const std::string w = run::pad_right(word, run::keyword_length);
  if (w.compare(0, 2, "nl") != 0) return false;
  int32_t value = 0;
  for (std::size_t k = 2; k < w.size(); ++k) {
    if (w[k] == ' ') {
      if (k == 2) return false;
      location = value;
      return true;
    }
    if (!run::is_digit(w[k])) return false;
    value = 10 * value + (w[k] - '0');
  }
  return false;  // six digits without a blank
}

// Merges the scratch table into the stored table of the same identifier, or appends a new one. The
// work space holds integers, so reals are kept as their bit patterns; the last word of each table
// is its identifier, also as a real. Returns false only when the space cannot be enlarged.
bool store_ansys_nonlinear_table(run::work_space& ws, const ansys_scratch_table& t, int32_t identifier) {
  constexpr run::ws_slot slot = run::ws_slot::ansys_nonlinear_tables;
  const int64_t length = ws.get_ws_array_length(slot);
  const float id = static_cast<float>(identifier);
  // Steps through whole tables. With an empty array the loop does not run and the first table is
  // appended at offset 0.
  for (int64_t first = 0; first + ansys_table_words <= length; first += ansys_table_words) {
    std::span<int32_t> table = ws.array(slot).subspan(static_cast<std::size_t>(first), ansys_table_words);
    if (std::bit_cast<float>(table[ansys_table_words - 1]) != id) continue;
    // Words not given in this command keep their stored values, so a material can be built up over
    // several commands. Where groups use the same word, such as 56 in both mp and src, the later
    // value stands. The last word is left out because it holds the identifier.
    for (std::size_t j = 0; j + 1 < ansys_table_words; ++j) {
      if (!run::is_undefined_real(t[j])) table[j] = std::bit_cast<int32_t>(t[j]);
    }
    return true;
  }
  if (!ws.resize_ws_array(slot, length + ansys_table_words)) return false;
  // The window is taken after the resize because the words it covers do not exist before it.
  // Undefined words are copied too, so a later merge or reader can still see that they were not
  // given.
  std::span<int32_t> table = ws.array(slot).subspan(static_cast<std::size_t>(length), ansys_table_words);
  for (std::size_t j = 0; j + 1 < ansys_table_words; ++j) table[j] = std::bit_cast<int32_t>(t[j]);
  table[ansys_table_words - 1] = std::bit_cast<int32_t>(id);
  return true;
}

// Collects the whole group in a local table first and stores it only when the group is complete.
// An abandoned command therefore changes nothing in the work space, even if many of its values had
// already been read.
void read_ansys_nonlinear_command(run::run_context& rc) {
  ansys_scratch_table t;
  // Must come before the reading: store_ansys_nonlinear_table skips words that still hold this
  // value, and unfilled ones would overwrite good data.
  t.fill(run::undefined_real);
  int32_t identifier = 1;
  ansys_nl_reader reader(rc, t);
  if (!reader.read_group(identifier) || rc.io.run_ended) return;
  (void)store_ansys_nonlinear_table(rc.ws, t, identifier);  // the work space reports running out
}

}  // namespace hf::solver
