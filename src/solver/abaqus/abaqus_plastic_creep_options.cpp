// The plasticity, creep, swelling, pore-fluid and user families of the
// ABAQUS material command: metal, cycled, Drucker-Prager and clay
// plasticity, the yield and foam hardening, deformation plasticity, the
// concrete group, creep laws, the ORNL options, swelling, permeability,
// porous bulk moduli and user constants. Tables are descriptions for the one
// row-table routine; the keyword loops are rows of (word, prompt, record word).
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/text/text_utilities.h"
#include "solver/abaqus/abaqus_material_tables.h"

namespace hf::solver {
namespace {

using sv = std::string_view;

// The temperature goes into column t and the field variables into the columns after it. With t = 3
// they start at column 4, so 15 of them end at column 18, which is the room such a table asks for.
// Keep t equal to the table's width_base: the packed width is width_base plus the largest field
// count, and a different t would cut off or misplace the last columns.
constexpr std::array<abaqus_row_word, 3> temperature_and_fields(int t) {
  return {{{"aqotmp", row_word_kind::number, " Temperature:", static_cast<int8_t>(t)},
           {"aqofv", row_word_kind::fields, "Field Variable", static_cast<int8_t>(t + 1)},
           {";", row_word_kind::end, {}, 0}}};
}

// A keyword loop: each word reads its prompts into consecutive record words
// from `word` and sets `mark_word` := mark (0: none); ";" ends the option.
struct loop_word {
  sv word;
  // The first empty prompt ends the list, so a word may ask for up to six numbers or for none; one
  // without prompts can still set its mark.
  std::array<sv, 6> prompts{};
  int16_t first_word = 0;
  int16_t mark_word = 0;
  float mark = 0;
};

// Runs until ";" and may take the same word twice, in which case the later numbers replace the
// earlier ones in the record. The word just read stays in `into`, which the callers bind to one of
// the context's word variables. Numbers are written as they are read, so an abandoned read keeps
// those already given.
abaqus_outcome read_keyword_loop(abaqus_material_context& ctx, sv prompt, std::span<const loop_word> words,
                                 std::string& into, bool once = false) {
  for (;;) {
    if (!read_abaqus_word(ctx, prompt, into)) return abaqus_outcome::command_ends;
    // With `once` set, ";" is not an ending: it is looked up like any other word and refused if
    // the list lacks it.
    if (!once && run::keyword_is(into, ";")) return abaqus_outcome::next_option;
    const loop_word* found = nullptr;
    // The search does not stop at a match, so if two rows answered to the same word the later row
    // would be taken.
    for (const loop_word& w : words) {
      if (run::keyword_is(into, w.word)) found = &w;
    }
    if (found == nullptr) return illegal_abaqus_option(ctx, into);
    int w = found->first_word;
    for (sv p : found->prompts) {
      if (p.empty()) break;
      if (!read_abaqus_value(ctx, p, w++)) return abaqus_outcome::command_ends;
    }
    // The mark is written after the last number, so a word abandoned halfway does not change which
    // form the record claims to hold.
    if (found->mark_word != 0) set_abaqus_word(ctx, found->mark_word, found->mark);
    if (once) return abaqus_outcome::next_option;
  }
}

constexpr sv plastic_values[] = {" Yeild Stress:", " Plastic Strain:"};
abaqus_outcome read_plastic(abaqus_material_context& ctx) {
  // store_length already counts the tables this command has finished but not yet appended. If the
  // store held 100 words and an earlier option of the command added 14, this table starts at 114.
  set_abaqus_word(ctx, 78, static_cast<float>(ctx.store_length));
  int32_t integer = 0;
  float real = 0;
  std::string text;
  int kind = 0;
  if (run::read_number_or_name(ctx.rc.io, " Plastic option or yield stress:", integer, real, text, kind) != 0) {
    return abaqus_outcome::command_ends;
  }
  // A number at this prompt means the hardening word was left out: word 79 is then not written
  // here, and the table reads the first yield stress. Otherwise the name is read as an option,
  // giving 0 for aqishrd or 1 for aqkihard.
  if (kind != abaqus_number_next) {
    if (!read_abaqus_word(ctx, " Plastic option:", ctx.option_word)) return abaqus_outcome::command_ends;
    if (run::keyword_is(ctx.option_word, "aqishrd")) {
      set_abaqus_word(ctx, 79, 0.0f);
    } else if (run::keyword_is(ctx.option_word, "aqkihard")) {
      set_abaqus_word(ctx, 79, 1.0f);
    } else {
      return illegal_abaqus_option(ctx, ctx.option_word);
    }
  }
  constexpr auto row = temperature_and_fields(3);
  // Columns 1 and 2 hold stress and strain, 3 the temperature, 4 to 18 the field variables. If the
  // fullest row gives two field variables, each row is stored in 3 + 2 = 5 words and word 81 tells
  // a reader of the table that count. The look-ahead comes before the first row too, so a table
  // without rows is accepted.
  const abaqus_table t{.room = 18, .prefilled = true, .values = plastic_values, .row_prompt = " Plasticity option or ; :",
                       .row_words = row, .field_room = 15, .look_ahead = " Yeild Stress or ; :", .look_ahead_first = true,
                       .look_ahead_by_name = true, .start_word = 78, .rows_word = 80, .fields_word = 81,
                       .width = table_width::base_plus_fields, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

// The six ratios fill words 82 to 87 in prompt order; word 88 already belongs to the
// rate-dependent table, so the list has no space to grow.
constexpr loop_word yield_ratio_words[] = {
    {"", {" Ratio sigma11/sigma0:", " Ratio sigma22/sigma0:", " Ratio sigma33/sigma0:", " Ratio tau12/sigma0:",
          " Ratio tau13/sigma0:", " Ratio tau23/sigma0:"}, 82},
};
// Fixed prompts into consecutive record words.
abaqus_outcome read_values_into(abaqus_material_context& ctx, const loop_word& w) {
  int word = w.first_word;
  for (sv p : w.prompts) {
    if (p.empty()) break;
    if (!read_abaqus_value(ctx, p, word++)) return abaqus_outcome::command_ends;
  }
  return abaqus_outcome::next_option;
}
abaqus_outcome read_yield_ratios(abaqus_material_context& ctx) { return read_values_into(ctx, yield_ratio_words[0]); }

// The three ratios fill words 106 to 108, directly after the three words of the swelling table.
constexpr loop_word swelling_ratio_words[] = {{"", {" first ratio r11:", " second ratio r22:", " third ratio r33:"}, 106}};
abaqus_outcome read_swelling_ratios(abaqus_material_context& ctx) { return read_values_into(ctx, swelling_ratio_words[0]); }

constexpr sv rate_values[] = {" material parameter D:", " material parameter p:"};
abaqus_outcome read_rate_dependent(abaqus_material_context& ctx) {
  constexpr auto row = temperature_and_fields(3);
  // Same row layout as the plastic table: two values, temperature in column 3, field variables
  // from column 4. Words 88, 89 and 90 receive the start, the rows and the field count.
  const abaqus_table t{.room = 18, .prefilled = true, .values = rate_values, .row_prompt = " Rate Dependent option or ; :",
                       .row_words = row, .field_room = 15, .look_ahead = " Material parameter D or ; :",
                       .look_ahead_first = true, .start_word = 88, .rows_word = 89, .fields_word = 90,
                       .width = table_width::base_plus_fields, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

constexpr sv cycled_values[] = {" yield stress:", " plastic strain:", " temperature:"};
abaqus_outcome read_cycled_plastic(abaqus_material_context& ctx) {
  set_abaqus_word(ctx, 131, static_cast<float>(ctx.store_length));
  // Form 1 is the default, written before the prompt so that a user who begins directly with a
  // yield stress still gets a defined word 133. aqcycl2 changes it to 2.
  set_abaqus_word(ctx, 133, 1.0f);
  int32_t integer = 0;
  float real = 0;
  std::string text;
  int kind = 0;
  if (run::read_number_or_name(ctx.rc.io, " Cycled Plastic option or yield stress :", integer, real, text, kind) != 0) {
    return abaqus_outcome::command_ends;
  }
  if (kind != abaqus_number_next) {
    if (!read_abaqus_word(ctx, " :", ctx.end_word)) return abaqus_outcome::command_ends;
    if (run::keyword_is(ctx.end_word, "aqcycl1")) {
      set_abaqus_word(ctx, 133, 1.0f);
    } else if (run::keyword_is(ctx.end_word, "aqcycl2")) {
      set_abaqus_word(ctx, 133, 2.0f);
    } else {
      return illegal_abaqus_option(ctx, ctx.end_word);
    }
  }
  // Each row is exactly its three values, with no row words and no field variables, so room and
  // width are both 3. The first row is read without a look-ahead, hence the table has at least one
  // row when it completes.
  const abaqus_table t{.room = 3, .values = cycled_values, .look_ahead = " next yield stress or ; :", .start_word = 131,
                       .rows_word = 132, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

// aqdppm: a row is any of its words closed by ";"; a second ";" ends the table.
abaqus_outcome read_drucker_prager(abaqus_material_context& ctx) {
  constexpr int room = 19;
  constexpr int field_room = 15;
  set_abaqus_word(ctx, 75, static_cast<float>(ctx.store_length));
  int32_t k = 0;
  int32_t f = 0;
  // Tells the two meanings of ";" apart. After at least one word it closes the row; straight after
  // another ";", or as the very first word, it ends the table. Typing ";" at once therefore gives
  // zero rows.
  bool row_empty = true;
  // Fills row k with undefined_real before anything is read into it, so a column the user skips
  // can be told from a column given as zero. It must run again after each ++k, because the next
  // row starts in fresh scratch words.
  const auto clear_row = [&] {
    for (int c = 1; c <= room; ++c) set_abaqus_cell(ctx, room, k, c, run::undefined_real);
  };
  clear_row();
  struct column_word {
    sv word;
    sv prompt;
    int column;
  };
  constexpr column_word columns[] = {
      {"aqdpm1", " angle:", 1}, {"aqdpm2", " ratio:", 2}, {"aqdpm3", " angle:", 3}, {"aqotmp", " Temperature:", 4}};
  for (;;) {
    if (!read_abaqus_word(ctx, " Plasticity option or ; :", ctx.option_word)) return abaqus_outcome::command_ends;
    const std::string& w = ctx.option_word;
    if (row_empty && run::keyword_is(w, ";")) break;
    row_empty = false;
    if (run::keyword_is(w, ";")) {
      row_empty = true;
      ++k;
      clear_row();
      continue;
    }
    if (run::keyword_is(w, "aqofv")) {
      std::array<float, field_room> values{};
      int32_t count = 0;
      const int status = run::read_list(ctx.rc.io, "Field Variable", values, count);
      // The count is limited to the size of `values` before it is used as an index and before it
      // can enter f, which sets the packed width.
      count = std::clamp<int32_t>(count, 0, field_room);
      for (int32_t i = 0; i < count; ++i) set_abaqus_cell(ctx, room, k, 5 + i, values[static_cast<std::size_t>(i)]);
      if (status == run::list_cancelled) return abaqus_outcome::command_ends;
      // The width follows the fullest row. With one field variable in row 1 and three in row 2, f
      // is 3, and row 1 keeps undefined_real in columns 6 and 7.
      f = std::max(f, count);
      continue;
    }
    const column_word* found = nullptr;
    for (const column_word& c : columns) {
      if (run::keyword_is(w, c.word)) found = &c;
    }
    if (found == nullptr) return illegal_abaqus_option(ctx, w);
    float real = 0;
    int32_t integer = 0;
    if (run::read_number(ctx.rc.io, found->prompt, real, integer) != 0) return abaqus_outcome::command_ends;
    set_abaqus_cell(ctx, room, k, found->column, real);
  }
  // k counts closed rows: the row cleared after the last ";" is empty and is not included.
  set_abaqus_word(ctx, 76, static_cast<float>(k));
  set_abaqus_word(ctx, 77, static_cast<float>(f));
  // Rows were read 19 words apart and are stored 4 + f apart. With two rows and f = 3 the width is
  // 7: row 2 moves from words 20 to 26 of the table to words 8 to 14, and the positions advance by
  // 14. f must be final here, since every row gets the same width.
  pack_abaqus_rows(ctx, room, k, 4 + f);
  return abaqus_outcome::next_option;
}

// These prompts fill words 120 to 124 in order, so the initial yield surface size lands in word
// 122, the word that holds the intercept in the other form.
constexpr loop_word clay_without_intercept = {
    "aqnoint",
    {" logarithm plastic bulk modulus:", " stress ratio at critical state:", " initial yield surface size:",
     " size of yield surface on wet side:", " ratio of stresses:"},
    120};
// Word 119 tells how to read word 122: 1 for an intercept, 2 for an initial yield surface size. It
// is written after the five numbers, so an abandoned read does not change the form. The other four
// words mean the same in both forms.
abaqus_outcome read_clay(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " Clay Plasticity option:", ctx.option_word)) return abaqus_outcome::command_ends;
  if (run::keyword_is(ctx.option_word, "aqint")) {
    // The intercept first, into word 122, then words 120, 121, 123 and 124.
    constexpr std::pair<sv, int> order[] = {{" intercept e1:", 122},
                                            {" logarithm plastic bulk modulus:", 120},
                                            {" stress ratio at critical state:", 121},
                                            {" size of yield surface on wet side:", 123},
                                            {" ratio of stresses:", 124}};
    for (const auto& [prompt, w] : order) {
      if (!read_abaqus_value(ctx, prompt, w)) return abaqus_outcome::command_ends;
    }
    set_abaqus_word(ctx, 119, 1.0f);
    return abaqus_outcome::next_option;
  }
  if (run::keyword_is(ctx.option_word, "aqnoint")) {
    if (read_values_into(ctx, clay_without_intercept) == abaqus_outcome::command_ends) return abaqus_outcome::command_ends;
    set_abaqus_word(ctx, 119, 2.0f);
    return abaqus_outcome::next_option;
  }
  return illegal_abaqus_option(ctx, ctx.option_word);
}

constexpr sv yield_values[] = {" yield stress:", " plastic strain:"};
abaqus_outcome read_yield(abaqus_material_context& ctx) {
  constexpr auto row = temperature_and_fields(3);
  // No look-ahead precedes the first row, so unlike read_plastic this asks for a yield stress at
  // once and cannot finish with an empty table.
  const abaqus_table t{.room = 18, .prefilled = true, .values = yield_values, .row_prompt = " Yield option or ; :",
                       .row_words = row, .field_room = 15, .look_ahead = " next yield stress or ; :", .start_word = 125,
                       .rows_word = 126, .fields_word = 127, .width = table_width::base_plus_fields, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

constexpr sv foam_values[] = {" yield stress:", " strength:", " yield stress:", " bulk modulus:", " ratio of stresses:"};
// Five fixed values put the temperature in column 6 and the field variables in 7 to 21, hence a
// room of 21. Without field variables a stored row is 6 words; with two it is 8.
abaqus_outcome read_foam(abaqus_material_context& ctx) {
  constexpr auto row = temperature_and_fields(6);
  const abaqus_table t{.room = 21, .prefilled = true, .values = foam_values, .row_prompt = " Yield option or ; :",
                       .row_words = row, .field_room = 15, .look_ahead = " next yield stress or ; :", .start_word = 128,
                       .rows_word = 129, .fields_word = 130, .width = table_width::base_plus_fields, .width_base = 6};
  return read_abaqus_table(ctx, t);
}

constexpr sv deformation_values[] = {" Youngs Modulus:", " Poissons Ratio:", " Yield Stress:",
                                     " Exponent:",       " Yield Offset:",   " Temperature:"};
constexpr sv concrete_values[] = {" Compressive stress:", " Plastic strain:"};
constexpr sv tension_values[] = {" Remaining stress:", " Remaining strain:"};

// A table of plain rows, asked after a look-ahead.
abaqus_outcome read_plain_table(abaqus_material_context& ctx, std::span<const sv> values, sv look_ahead, int start_word) {
  const auto width = static_cast<int8_t>(values.size());
  const abaqus_table t{.room = width, .values = values, .look_ahead = look_ahead, .look_ahead_first = true,
                       .start_word = static_cast<int16_t>(start_word), .rows_word = static_cast<int16_t>(start_word + 1),
                       .width_base = width};
  return read_abaqus_table(ctx, t);
}
abaqus_outcome read_deformation_plastic(abaqus_material_context& ctx) {
  return read_plain_table(ctx, deformation_values, " Youngs Modulus or ; :", 52);
}
abaqus_outcome read_concrete(abaqus_material_context& ctx) {
  return read_plain_table(ctx, concrete_values, " Compressive stress or ; :", 63);
}
abaqus_outcome read_tension_stiffening(abaqus_material_context& ctx) {
  return read_plain_table(ctx, tension_values, " Remaining stress or ; :", 65);
}

// Each ratio has its own word, 67 to 70, and can be given in any order; a ratio that is not named
// leaves its word untouched.
constexpr loop_word failure_ratio_words[] = {
    {"aqfr1", {" ratio:"}, 67}, {"aqfr2", {" ratio:"}, 68}, {"aqfr3", {" ratio:"}, 69}, {"aqfr4", {" ratio:"}, 70}};
abaqus_outcome read_failure_ratios(abaqus_material_context& ctx) {
  return read_keyword_loop(ctx, " Failure Ratios option or ; :", failure_ratio_words, ctx.end_word);
}

constexpr loop_word shear_retention_words[] = {
    {"aqshrt1", {" rho for dry concrete:"}, 71},
    {"aqshrt2", {" epsilon for dry concrete:"}, 72},
    {"aqshrt3", {" rho for wet concrete:"}, 73},
    {"aqshrt4", {" epsilon for wet concrete:"}, 74},
};
abaqus_outcome read_shear_retention(abaqus_material_context& ctx) {
  return read_keyword_loop(ctx, " Shear Retention option or ; :", shear_retention_words, ctx.end_word);
}

constexpr sv creep_values[] = {" parameter A:", " parameter n:", " parameter m:", " Temperature:"};
constexpr loop_word sine_creep = {"", {" parameter A:", " parameter B:", " parameter n:", " parameter dH:", " parameter R:"}, 91};
// Word 96 names the law and decides how words 91 to 95 are read. For forms 2 and 3, words 91 and
// 92 are a table's start and row count; for form 4, words 91 to 95 are the five parameters
// themselves. Form 1 has no numbers. Code that reads these words must look at 96 first.
abaqus_outcome read_creep(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " Form of the CREEP law:", ctx.option_word)) return abaqus_outcome::command_ends;
  const std::string& w = ctx.option_word;
  if (run::keyword_is(w, "aquscre")) {
    set_abaqus_word(ctx, 96, 1.0f);
    return abaqus_outcome::next_option;
  }
  if (run::keyword_is(w, "aqthcre") || run::keyword_is(w, "aqshcre")) {
    // The form is chosen before the table is read because w refers to ctx.option_word, which the
    // table routine can reach through ctx.
    const float form = run::keyword_is(w, "aqthcre") ? 2.0f : 3.0f;
    const abaqus_table t{.room = 4, .values = creep_values, .look_ahead = " value of A or ; :", .start_word = 91,
                         .rows_word = 92, .width_base = 4};
    if (read_abaqus_table(ctx, t) == abaqus_outcome::command_ends) return abaqus_outcome::command_ends;
    // Written after the table is complete, so an abandoned table does not mark the law as given.
    set_abaqus_word(ctx, 96, form);
    return abaqus_outcome::next_option;
  }
  if (run::keyword_is(w, "aqhscre")) {
    if (read_values_into(ctx, sine_creep) == abaqus_outcome::command_ends) return abaqus_outcome::command_ends;
    set_abaqus_word(ctx, 96, 4.0f);
    return abaqus_outcome::next_option;
  }
  return illegal_abaqus_option(ctx, w);
}

// The first two words store a rate in 98 or 99. The last two ask for nothing and only set their
// mark, word 100 or 101, to 1, so their first_word of 0 is not used.
constexpr loop_word ornl_words[] = {
    {"aqaornl", {" saturation rate:"}, 98},
    {"aqhornl", {" rate of kinematic shift:"}, 99},
    {"aqmornl", {}, 0, 100, 1},
    {"aqrornl", {}, 0, 101, 1},
};
abaqus_outcome read_ornl(abaqus_material_context& ctx) {
  // Set before the loop, so naming the option is enough to switch it on, even when ";" follows at
  // once.
  set_abaqus_word(ctx, 97, 1.0f);
  return read_keyword_loop(ctx, " ORNL option or ; :", ornl_words, ctx.option_word);
}

constexpr sv swelling_values[] = {" strain rate:"};
// aqswel  aqusswe | aqdtswe rows ;   Any other word is refused, as at every
// other option prompt of the command.
abaqus_outcome read_swelling(abaqus_material_context& ctx) {
  if (!read_abaqus_word(ctx, " SWELLING option:", ctx.option_word)) return abaqus_outcome::command_ends;
  if (run::keyword_is(ctx.option_word, "aqusswe")) {
    set_abaqus_word(ctx, 102, 1.0f);
    return abaqus_outcome::next_option;
  }
  if (!run::keyword_is(ctx.option_word, "aqdtswe")) return illegal_abaqus_option(ctx, ctx.option_word);
  constexpr auto row = temperature_and_fields(2);
  // One value a row puts the temperature in column 2 and field variables in 3 to 17. Word 102
  // becomes 2 after the table has been read, so its three words 103 to 105 are filled by then.
  const abaqus_table t{.room = 17, .prefilled = true, .values = swelling_values, .row_prompt = " Yield option or ; :",
                       .row_words = row, .field_room = 15, .look_ahead = " next strain rate or ; :", .start_word = 103,
                       .rows_word = 104, .fields_word = 105, .width = table_width::base_plus_fields, .width_base = 2};
  if (read_abaqus_table(ctx, t) == abaqus_outcome::command_ends) return abaqus_outcome::command_ends;
  set_abaqus_word(ctx, 102, 2.0f);
  return abaqus_outcome::next_option;
}

// The three permeability forms share words 43 onwards, and word 42 says how many count: 1 for one
// value, 2 for three (43 to 45), 3 for six (43 to 48). Word 49 follows directly, so six is the
// limit. If a shorter form is given after a longer one, the extra words keep old values and word
// 42 is what rules them out.
constexpr loop_word permeability_words[] = {
    {"aqsww", {" specific weight of water:"}, 41},
    {"aqpris", {" permeability k:"}, 43, 42, 1},
    {"aqpror", {" permeability k11:", " permeability k22:", " permeability k33:"}, 43, 42, 2},
    {"aqpran",
     {" permeability k11:", " permeability k12:", " permeability k22:", " permeability k13:", " permeability k23:",
      " permeability k33:"},
     43, 42, 3},
    {"aqvoid", {" voids ratio:"}, 49},
};
abaqus_outcome read_permeability(abaqus_material_context& ctx) {
  return read_keyword_loop(ctx, " Permeability option or ; :", permeability_words, ctx.option_word);
}

constexpr sv porous_bulk_values[] = {" Temperature:"};
constexpr std::array<abaqus_row_word, 3> porous_bulk_words = {{
    {"aqslgr", row_word_kind::number, " Solid Grain Bulk Modulus:", 1},
    {"aqprfl", row_word_kind::number, " Permeating Fluid Bulk Modulus:", 2},
    {";", row_word_kind::end, {}, 0},
}};
abaqus_outcome read_porous_bulk_moduli(abaqus_material_context& ctx) {
  // The temperature is asked first but stored last, in column 3; the two moduli go to columns 1
  // and 2 by name. A row of temperature 20 with only aqprfl 5 is stored as undefined_real, 5, 20.
  const abaqus_table t{.room = 3, .prefilled = true, .values = porous_bulk_values, .value_column = 3,
                       .row_prompt = " Grain (aqslgr), Fluid (aqprfl), or ; :", .row_words = porous_bulk_words,
                       .look_ahead = " next Temperature or ; :", .look_ahead_first = true, .start_word = 50,
                       .rows_word = 51, .width_base = 3};
  return read_abaqus_table(ctx, t);
}

abaqus_outcome read_user_material(abaqus_material_context& ctx) {
  constexpr int constant_room = 200;
  set_abaqus_word(ctx, 54, static_cast<float>(ctx.store_length));
  if (!read_abaqus_word(ctx, " User Material option or ; :", ctx.option_word)) return abaqus_outcome::command_ends;
  if (run::keyword_is(ctx.option_word, "aqumsy")) {
    set_abaqus_word(ctx, 55, 2.0f);
  } else if (run::keyword_is(ctx.option_word, "aqumusy")) {
    set_abaqus_word(ctx, 55, 1.0f);
  } else {
    return illegal_abaqus_option(ctx, ctx.option_word);
  }
  std::array<float, constant_room> constants{};
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, "User Material Parameter", constants, count);
  if (status == run::list_cancelled) return abaqus_outcome::command_ends;
  count = std::clamp<int32_t>(count, 0, constant_room);
  // With a room of 1 each constant is a row of its own, so constant i goes to the i-th free
  // scratch word and the list needs no packing. Nothing is written to scratch when the list was
  // cancelled.
  for (int32_t i = 0; i < count; ++i) set_abaqus_cell(ctx, 1, i, 1, constants[static_cast<std::size_t>(i)]);
  set_abaqus_word(ctx, 56, static_cast<float>(count));
  // Without this step the next table of the command would overwrite the constants, and its start
  // word would be too low by `count`.
  advance_abaqus_tables(ctx, count);
  return abaqus_outcome::next_option;
}

struct plastic_creep_entry {
  sv keyword;
  abaqus_option_handler handler;
};
// To add an option, give it a handler and a row here; the search takes the first row that matches.
constexpr plastic_creep_entry plastic_creep_options[] = {
    {"aqperm", read_permeability},   {"aqporo", read_porous_bulk_moduli}, {"aqdepl", read_deformation_plastic},
    {"aqusmt", read_user_material},  {"aqconc", read_concrete},          {"aqtens", read_tension_stiffening},
    {"aqfara", read_failure_ratios}, {"aqsret", read_shear_retention},   {"aqdppm", read_drucker_prager},
    {"aqplas", read_plastic},        {"aqayld", read_yield_ratios},      {"aqrdvp", read_rate_dependent},
    {"aqcree", read_creep},          {"aqornl", read_ornl},              {"aqswel", read_swelling},
    {"aqanswel", read_swelling_ratios}, {"aqclay", read_clay},           {"aqyield", read_yield},
    {"aqfoam", read_foam},           {"aqcycl", read_cycled_plastic},
};

}  // namespace

abaqus_option_handler find_abaqus_plastic_creep_option(const std::string& keyword) {
  for (const plastic_creep_entry& o : plastic_creep_options) {
    if (run::keyword_is(keyword, o.keyword)) return o.handler;
  }
  return nullptr;
}

}  // namespace hf::solver
