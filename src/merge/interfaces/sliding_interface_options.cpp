// The options of the sid command: the first loop (" slide surface option:")
// with the kind keywords and the general options, and after "lsdsi" the
// LS-DYNA3D type and the second loop (" LS-DYNA3D sliding surface option:").
// Each option stores into one word of the interface's record.
#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>
#include <string_view>

#include "merge/interfaces/sliding_interfaces.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

// Turns the keywords of one command into words of a single interface record. Each loop reads a
// keyword, finds its row in a constexpr table and lets apply_option carry out the row's action, so
// a plain new option needs a table row and no new code. define_sliding_interface starts with the
// first table; the "lsdsi" row passes control to read_lsdyna_interface, which stores a kind and
// runs the second table, and the result of that loop is the result of the command. Values are
// stored as soon as they are read, so a failing option leaves the earlier ones in the record.
enum class option_action {
  set_kind,        // word 1 := value
  read_real,       // word := the number read
  read_integer,    // word := the integer reading of the number, as a real
  set_value,       // word := value
  material_list,   // a list of materials appended to ws_slot::slide_material_lists for side `word`
  abaqus_kind,     // kind 12; words 2, 3, 4 and 6 undefined
  topaz3d_kind,    // reads word 4, then kind 13
  bond_type,       // read_real, refusing a value below 0
  augmentation,    // read_integer, refusing a value above 1
  lsdyna,          // the LS-DYNA3D type, then the second loop
  end,             // ";"
};

// What `word` and `value` mean depends on the action. Usually `word` is the 1-based record word
// and `value` the constant stored there. For material_list, `word` is the side (1 slave, 2 master)
// and `value`, used in the second loop only, is the record word that receives the list position.
// For topaz3d_kind, `word` takes the number read and `value` is the kind.
struct slide_option {
  std::string_view keyword;
  option_action action;
  int word = 0;
  float value = 0.0f;
  std::string_view prompt = {};
};

using enum option_action;

// Different options may share a record word, and the one given last wins: "pen" followed by "srob"
// with 3 leaves 3 in word 6, and "fric" and "rbrad" both write word 2. Which meaning a word has
// therefore depends on the kind of the interface. Alternative spellings such as "sing" and
// "single" are separate rows and must be kept equal.
constexpr slide_option first_loop_options[] = {
    {"sl", set_kind, 1, 1},
    {"tied", set_kind, 1, 2},
    {"sv", set_kind, 1, 3},
    {"sing", set_kind, 1, 4},
    {"single", set_kind, 1, 4},
    {"dni", set_kind, 1, 5},
    {"dnt", set_kind, 1, 6},
    {"sets", set_kind, 1, 7},
    {"nsw", set_kind, 1, 8},
    {"break", set_kind, 1, 9},
    {"owsv", set_kind, 1, 10},
    {"sand", set_kind, 1, 11},
    {"inter", abaqus_kind, 1, 12},
    {"tcrs", topaz3d_kind, 4, 13, " thermal contact resistance:"},
    {"auto", set_kind, 1, 14},
    {"rebar", set_kind, 1, 15},
    {"dumm", set_kind, 1, 100},
    {"dummy", set_kind, 1, 100},
    {"pnlt", read_real, 10, 0, " penalty:"},
    {"fric", read_real, 2, 0, " friction:"},
    {"stif", read_real, 4, 0, " Stiffness In Stick:"},
    {"fric2", read_real, 3, 0, " 2nd Friction Coeffiicient:"},
    {"essl", read_real, 6, 0, " Equivalent Shear Stress Limit:"},
    {"kfri", read_real, 3, 0, " kinetic coefficient of friction:"},
    {"kfric", read_real, 3, 0, " kinetic coefficient of friction:"},
    {"deca", read_real, 4, 0, " exponential decay coefficient:"},
    {"decay", read_real, 4, 0, " exponential decay coefficient:"},
    {"merg", set_value, 5, 1},
    {"merge", set_value, 5, 1},
    {"nome", set_value, 5, 0},
    {"nomerge", set_value, 5, 0},
    {"pen", set_value, 6, 1},
    {"srob", read_real, 6, 0, " 1 (fastest) or 3 (robust):"},
    {"sfif", set_value, 7, 1},
    {"mfif", set_value, 8, 1},
    {"pnlts", read_real, 9, 0, " slave penalty factor:"},
    {"pnltm", read_real, 10, 0, " master penalty factor:"},
    {"sialt", read_real, 11, 0, " Augmented Lagrange Convergence Tolerance:"},
    {"bwmrad", read_integer, 12, 0, " Bandwidth Minimization Radius:"},
    {"rbrad", read_real, 2, 0, " external radius of rebar:"},
    {"rbstr", read_real, 3, 0, " compression strength of rebar:"},
    {"rbshr", read_real, 4, 0, " bond shear modulus:"},
    {"rbumax", read_real, 5, 0, " max. shear displacement:"},
    {"rbexp", read_real, 6, 0, " exponent in damage curve:"},
    {"rbibond", bond_type, 11, 0, " bond type flag:"},
    {"iaug", augmentation, 64, 0, " Augmentation flag:"},
    {"altoln", read_real, 65, 0, " Normal direction tolerance:"},
    {"altolt", read_real, 66, 0, " Tangential direction tolerance:"},
    {"tkmult", read_real, 67, 0, " Tangent stiffness:"},
    {"bury", read_real, 68, 0, " Burial time:"},
    {"dtime", read_real, 53, 0, " time:"},
    {"penmax", read_real, 17, 0, " penetration:"},
    {"sms", material_list, 1, 0, "SAND slave material number"},
    {"mms", material_list, 2, 0, "SAND master material number"},
    {";", end},
    {"lsdsi", lsdyna, 1},
};

// These rows write the same record as the first table, so options given before "lsdsi" stay in
// force unless a row here overwrites them: "scoef" replaces what "fric" put into word 2. In the
// "slvmat" and "mstmat" rows, 27 and 37 are word numbers, not values to store. There is no "lsdsi"
// row, so the loops cannot nest further.
constexpr slide_option second_loop_options[] = {
    {"lcrsgo", read_real, 13, 0, " load curve number:"},
    {"isrch", read_real, 6, 0, " Search flag:"},
    {"visdam", read_real, 14, 0, " percentage :"},
    {"kpf", read_real, 15, 0, " constraint flag:"},
    {"lcair", read_real, 16, 0, " load curve2s number_#:"},
    {"penmax", read_real, 17, 0, " penetration:"},
    {"thkopt", read_real, 18, 0, " thickness flag:"},
    {"lcfpb", read_real, 19, 0, " load curve number:"},
    {"fcm", read_real, 20, 0, " force calculation method:"},
    {"unstf", set_value, 21, 1},
    {"lcbcrf", read_real, 22, 0, " load curve number:"},
    {"lcnflen", read_real, 23, 0, " load curve number:"},
    {"dbd", read_real, 24, 0, " depth:"},
    {"scllc", read_real, 25, 0, " factor:"},
    {"nitdb", read_real, 26, 0, " number of iterations:"},
    {"slvmat", material_list, 1, 27, "slave material"},
    {"sypl", set_value, 28, 1},
    {"serin", set_value, 29, 1},
    {"sadjmat", set_value, 30, 1},
    {"scoufsf", read_real, 31, 0, " factor:"},
    {"svfsf", read_real, 32, 0, " factor:"},
    {"snffs", read_real, 33, 0, " stress or force:"},
    {"ssffs", read_real, 34, 0, " stress or force:"},
    {"senf", read_real, 35, 0, " exponent:"},
    {"sesf", read_real, 36, 0, " exponent:"},
    {"mstmat", material_list, 2, 37, "master material"},
    {"mypl", set_value, 38, 1},
    {"merin", set_value, 39, 1},
    {"madjmat", set_value, 40, 1},
    {"mcoufsf", read_real, 41, 0, " factor:"},
    {"mvfsf", read_real, 42, 0, " factor:"},
    {"mnffs", read_real, 43, 0, " stress or force:"},
    {"msffs", read_real, 44, 0, " stress or force:"},
    {"menf", read_real, 45, 0, " exponent:"},
    {"mesf", read_real, 46, 0, " exponent:"},
    {"scoef", read_real, 2, 0, " coefficient:"},
    {"dcoef", read_real, 3, 0, " coefficient:"},
    {"decay", read_real, 4, 0, " coefficient:"},
    {"incslv", set_value, 7, 1},
    {"incmst", set_value, 8, 1},
    {"sfsps", read_real, 9, 0, " factor:"},
    {"sfmps", read_real, 10, 0, " factor:"},
    {"vfcoef", read_real, 47, 0, " coefficient:"},
    {"thss", read_real, 48, 0, " thickness:"},
    {"thms", read_real, 49, 0, " thickness:"},
    {"sthss", read_real, 50, 0, " factor:"},
    {"sthms", read_real, 51, 0, " factor:"},
    {"btime", read_real, 52, 0, " time:"},
    {"dtime", read_real, 53, 0, " time:"},
    {"softc", read_real, 54, 0, " constraint flag:"},
    {"ssoftc", read_real, 55, 0, " factor:"},
    {"maxpcss", read_real, 56, 0, " parametric coordinate:"},
    {"srchdp", read_real, 57, 0, " depth:"},
    {"ncybs", read_real, 58, 0, " cycles:"},
    {"ncyup", read_real, 59, 0, " cycles:"},
    {"distoc", set_value, 60, 1},
    {"concon", read_real, 61, 0, " conductance:"},
    {"radcon", read_real, 62, 0, " conductance:"},
    {"gapcs", read_real, 63, 0, " size:"},
    {";", end},
};

// The type is matched as text because some types carry a letter. `kind` is the code that goes into
// the kind word, in the same numbering that the first table's set_kind rows use.
struct lsdyna_type {
  std::string_view keyword;
  int32_t kind;
};

// Types 1 to 10 keep their number as kind; the others get 16 to 31, because 11 to 15 are taken by
// "sand", "inter", "tcrs", "auto" and "rebar" of the first loop. For example "a3" stores 17, which
// siinfo prints as "impact, friction, no orientation". A new type needs a free code here and a
// name in slide_type_names.
constexpr lsdyna_type lsdyna_types[] = {
    {"1", 1},   {"p1", 16}, {"2", 2},   {"3", 3},   {"a3", 17}, {"4", 4},   {"5", 5},
    {"a5", 18}, {"6", 6},   {"7", 7},   {"8", 8},   {"9", 9},   {"10", 10}, {"a10", 19},
    {"13", 20}, {"a13", 21}, {"14", 22}, {"15", 23}, {"16", 24}, {"17", 25}, {"18", 26},
    {"19", 27}, {"20", 28}, {"21", 29}, {"22", 30}, {"23", 31},
};

// How an option ends: go on with the loop, or end the command (status 0 after
// ";", 1 after an error or a failed read).
enum class option_outcome { next, done, failed };

// Rows are tried from the top and the first match wins. The result points into a constexpr table,
// so it stays valid however the work space moves; null means that no row matched.
const slide_option* find_option(std::span<const slide_option> table, const std::string& keyword) {
  for (const slide_option& o : table) {
    if (run::keyword_is(keyword, o.keyword)) return &o;
  }
  return nullptr;
}

// Word w of record n, fetched afresh: an append to ws_slot::slide_material_lists may have moved
// ws_slot::sliding_interfaces.
void store_word(run::work_space& ws, int32_t n, int w, float value) {
  const std::span<int32_t> words = ws.array(run::ws_slot::sliding_interfaces);
  // Both numbers count from 1: word 1 of record 2 is at index slide_interface_record_words, just
  // behind the last word of record 1.
  const std::size_t at = static_cast<std::size_t>(slide_interface_record_words) * static_cast<std::size_t>(n - 1) +
                         static_cast<std::size_t>(w - 1);
  // The array holds integers but the record holds reals, so the bit pattern is stored; a plain
  // conversion would cut off fractions. slide_interface_word reads it back with the inverse cast.
  // An index past the end is dropped without a message.
  if (at < words.size()) words[at] = std::bit_cast<int32_t>(value);
}

// Common way out for an option that was read but is not acceptable. It returns `failed` so that a
// caller can report and leave in one statement.
option_outcome refuse(run::run_context& rc, std::string_view message) {
  run::write_message(rc.io, message);
  run::report_input_error(rc.io);
  return option_outcome::failed;
}

option_outcome refuse_illegal_option(run::run_context& rc) {
  return refuse(rc, " error - illegal option in slide surface definition");
}

// A material list of up to 300 numbers for side o.word, appended to ws_slot::slide_material_lists;
// in the second loop the record word o.value gets the list's position.
option_outcome read_material_list(run::run_context& rc, int32_t n, const slide_option& o, bool second_loop) {
  // The array size is also the limit on how many numbers read_list can store.
  std::array<float, max_slide_material_list> materials{};
  int32_t count = 0;
  const int status = run::read_list(rc.io, o.prompt, materials, count);
  // The first loop ends at any failure of the list; the second only when the
  // input failed, keeping what was read after a reported error.
  if (status == run::list_cancelled || (status != run::list_ok && !second_loop)) return option_outcome::failed;
  int32_t position = 0;
  // A negative count would become a huge size in the cast, so it is raised to 0 first. An empty
  // list is still appended, as an entry with no materials.
  const std::span<const float> read(materials.data(), static_cast<std::size_t>(std::max(count, 0)));
  if (!append_slide_material_list(rc.ws, n, o.word, read, position)) return option_outcome::failed;
  // The position is known only after the append, and the append may have moved the records, which
  // is why this goes through store_word. In the first loop no position is kept; such a list can be
  // identified only by the interface number and side written into its entry.
  if (second_loop) store_word(rc.ws, n, static_cast<int>(o.value), static_cast<float>(position));
  return option_outcome::next;
}

// Carries out one table row on record n. Where a number is needed it is read and checked before
// anything is stored, so a failed read or a refused value leaves the record as it was.
option_outcome apply_option(run::run_context& rc, int32_t n, const slide_option& o, bool second_loop) {
  float real = 0.0f;
  int32_t integer = 0;
  switch (o.action) {
    // Both actions do the same, since the kind rows name word 1 themselves.
    case set_kind:
    case set_value:
      store_word(rc.ws, n, o.word, o.value);
      return option_outcome::next;
    case read_real:
      if (run::read_number(rc.io, o.prompt, real, integer) != 0) return option_outcome::failed;
      store_word(rc.ws, n, o.word, real);
      return option_outcome::next;
    case read_integer:
      if (run::read_number(rc.io, o.prompt, real, integer) != 0) return option_outcome::failed;
      // read_number delivers a real and an integer reading; the integer one is used here but is
      // stored as a real, like the rest of the record.
      store_word(rc.ws, n, o.word, static_cast<float>(integer));
      return option_outcome::next;
    case abaqus_kind:
      store_word(rc.ws, n, slide_kind_word, o.value);
      // Order matters to the user: "fric" after "inter" fills word 2 again, while "fric" before
      // "inter" is lost.
      for (int w : {2, 3, 4, 6}) store_word(rc.ws, n, w, run::undefined_real);
      return option_outcome::next;
    case topaz3d_kind:
      if (run::read_number(rc.io, o.prompt, real, integer) != 0) return option_outcome::failed;
      store_word(rc.ws, n, o.word, real);
      // The kind is written only after its number was read, so a failed read does not leave a kind
      // 13 without its word 4.
      store_word(rc.ws, n, slide_kind_word, o.value);
      return option_outcome::next;
    case bond_type:
      if (run::read_number(rc.io, o.prompt, real, integer) != 0) return option_outcome::failed;
      // The test comes before the store, so a refused value never reaches word 11.
      if (real < 0.0f) return refuse(rc, " error - illegal bond option");
      store_word(rc.ws, n, o.word, real);
      return option_outcome::next;
    case augmentation:
      if (run::read_number(rc.io, o.prompt, real, integer) != 0) return option_outcome::failed;
      // The test uses the integer reading, the same one that is stored: 1 is accepted, 2 ends the
      // command with the message.
      if (integer > 1) return refuse(rc, " error - augmentation flag cannot exceed 1");
      store_word(rc.ws, n, o.word, static_cast<float>(integer));
      return option_outcome::next;
    case material_list:
      return read_material_list(rc, n, o, second_loop);
    case end:
      // The only action that leads to status 0.
      return option_outcome::done;
    case lsdyna:
      break;  // handled by the first loop itself
  }
  // Reached by the lsdyna action only, which run_option_loop intercepts before calling here.
  return option_outcome::failed;
}

// Reads options with the prompt from the table until one ends the command.
int run_option_loop(run::run_context& rc, int32_t n, std::span<const slide_option> table, std::string_view prompt,
                    bool second_loop);

// "lsdsi": the LS-DYNA3D type, the empty material lists, then the second loop.
int read_lsdyna_interface(run::run_context& rc, int32_t n) {
  std::string keyword;
  if (run::read_keyword(rc.io, " LS-DYNA3D sliding surface type:", keyword) != 0) return 1;
  const lsdyna_type* type = nullptr;
  for (const lsdyna_type& t : lsdyna_types) {
    // The search goes on after a match, so if two rows matched the later one would count, unlike
    // in find_option.
    if (run::keyword_is(keyword, t.keyword)) type = &t;
  }
  if (type == nullptr) {
    (void)refuse_illegal_option(rc);
    return 1;
  }
  // Replaces any kind that an earlier first-loop option has set.
  store_word(rc.ws, n, slide_kind_word, static_cast<float>(type->kind));
  // Words 27 and 37 hold the positions of the slave and master lists. Positions start at 1, so -1
  // cannot be mistaken for one. Both must be set before the second loop, or they would wipe out
  // what "slvmat" and "mstmat" store.
  store_word(rc.ws, n, 27, -1.0f);
  store_word(rc.ws, n, 37, -1.0f);
  // The first loop is not resumed: a ";" here ends the whole command.
  return run_option_loop(rc, n, second_loop_options, " LS-DYNA3D sliding surface option:", true);
}

// Returns 0 only after ";", and 1 after a failed read, an unknown keyword or an option that
// failed. One bad option thus ends the command instead of asking again.
int run_option_loop(run::run_context& rc, int32_t n, std::span<const slide_option> table, std::string_view prompt,
                    bool second_loop) {
  for (;;) {
    std::string keyword;
    if (run::read_keyword(rc.io, prompt, keyword) != 0) return 1;
    const slide_option* o = find_option(table, keyword);
    if (o == nullptr) {
      (void)refuse_illegal_option(rc);
      return 1;
    }
    // Must come before apply_option, which has no way to switch to another table and would return
    // `failed`.
    if (o->action == lsdyna) return read_lsdyna_interface(rc, n);
    switch (apply_option(rc, n, *o, second_loop)) {
      case option_outcome::next: break;
      case option_outcome::done: return 0;
      case option_outcome::failed: return 1;
    }
  }
}

}  // namespace

// Entry point for a record that already exists, which sliding_interface_command ensures by raising
// the count first. Options not given keep the values the record had before, so repeating the
// command for the same number changes only the words its options write.
int define_sliding_interface(run::run_context& rc, int32_t n) {
  // The caller has made record n exist; a number without a record is refused.
  if (n < 1 || n > slide_interface_count(rc.ws)) return 1;
  return run_option_loop(rc, n, first_loop_options, " slide surface option:", false);
}

}  // namespace hf::merge
