// The word names of the LS-DYNA3D option blocks, in block order: a keyword's
// word is the place of its name, so a row and its word cannot drift apart.
#pragma once

#include <string_view>

namespace hf::solver {

// lsdyna_option_integers: these 48 words, then the 20 group flags (words
// 49-68), then the 17 words of lsdyna_integer_tail_names (69-85).
inline constexpr std::string_view lsdyna_integer_names[] = {
    "adpopt", "maxlvl", "lcadp",  "dct",    "nadv",   "meth",   "islchk", "shlthk", "penopt", "thkchg",
    "orien",  "usrstr", "usrfrc", "nsbcs",  "interm", "flipx",  "flipy",  "flipz",  "sybcyl", "nrcyck",
    "irelal", "idrflg", "hgen",   "rwen",   "slnten", "rylen",  "ihq",    "npopt",  "neecho", "nrefup",
    "iaccop", "ipnint", "ikedit", "ncpu",   "numrhs", "itrist", "irnxx",  "istupd", "theory", "bwc",
    "miter",  "subcyl", "struct", "endcyc", "isdo",   "lctm",   "erode",  "ms1st",
};
inline constexpr std::string_view lsdyna_integer_tail_names[] = {
    "ibq", "anprc", "mxmrts", "atype", "ptype", "thslvr", "gpt", "ktst", "gsam",
    "npss", "tfst", "itfpsn", "mrpc", "icsc", "nsmcol", "ipllacc", "itftss",
};

// lsdyna_option_reals: the 48 option values, then the output intervals.
inline constexpr std::string_view lsdyna_real_names[] = {
    "adpfreq", "adptol", "tbirth", "tdeath", "afac",   "bfac",   "cfac",   "dfac",   "tbeg",   "tend",
    "aafac",   "q2",     "q1",     "slsfac", "rwpnal", "xpene",  "unleng", "untime", "unforc", "timidl",
    "cputim",  "drtol",  "drfctr", "drterm", "tssfdr", "edttl",  "qh",     "opifs",  "wrpang", "endtim",
    "dtmin",   "endeng", "endmas", "dtinit", "scft",   "tslimt", "dt2ms",  "ctolt",  "divcp",  "cgtol",
    "tipt",    "itst",   "tmint",  "tmaxt",  "dtempt", "tscpt",  "mnelsz", "tprint",
    // the 23 ASCII output files
    "secforc", "rwforc", "nodout", "elout",  "glstat", "deforc", "matsum", "ncforc", "rcforc", "defgeo",
    "spcforc", "swforc", "abstat", "nodfor", "bndout", "rbout",  "gceout", "sleout", "jntforc", "sbtout",
    "avsflt",  "movie",  "mpgs",
    // the intervals of the binary files and the cycle counts of the dumps
    "d3plot", "d3thdt", "d3rdfl", "d3dump", "runrsf", "intfor",
};

// lsdyna_output_switches; "given:" words are the given flags, "plots:" the
// plot counts, "curve:" the load curves; the five entity-type words of each
// entity-table file follow its name ("lsavs:0" ... "lsavs:4").
inline constexpr std::string_view lsdyna_output_names[] = {
    "given:d3plot", "given:d3thdt", "given:d3rdfl", "given:d3dump", "given:runrsf", "given:intfor", "given:xtfile",
    "plots:d3plot", "plots:d3thdt", "plots:d3rdfl", "plots:intfor",
    "curve:d3plot", "curve:d3thdt", "curve:intfor",
    "neiph", "neips", "maxint", "strflg", "sigflg", "epsflg", "rltflg", "engflg", "cmpflg", "ieverp",
    "beamip", "dcomp", "shge", "stssz",
    "extent given",
    "given:lsavs", "given:lsmpgs", "given:lsmovie",
    "lsavs:0", "lsavs:1", "lsavs:2", "lsavs:3", "lsavs:4",
    "lsmpgs:0", "lsmpgs:1", "lsmpgs:2", "lsmpgs:3", "lsmpgs:4",
    "lsmovie:0", "lsmovie:1", "lsmovie:2", "lsmovie:3", "lsmovie:4",
};

// The word (from 1) of a name in its list; 0 when it is not there.
template <std::size_t n>
constexpr int word_of_name(const std::string_view (&names)[n], std::string_view name) {
  for (std::size_t i = 0; i < n; ++i) {
    if (names[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

constexpr int lsdyna_integer_word(std::string_view name) {
  const int head = word_of_name(lsdyna_integer_names, name);
  if (head != 0) return head;
  const int tail = word_of_name(lsdyna_integer_tail_names, name);
  return tail == 0 ? 0 : 68 + tail;
}
constexpr int lsdyna_real_word(std::string_view name) { return word_of_name(lsdyna_real_names, name); }
constexpr int lsdyna_output_word(std::string_view name) { return word_of_name(lsdyna_output_names, name); }

static_assert(std::size(lsdyna_integer_names) == 48 && std::size(lsdyna_integer_tail_names) == 17);
static_assert(std::size(lsdyna_real_names) == 77 && std::size(lsdyna_output_names) == 47);

}  // namespace hf::solver
