// NASTRAN import, first pass: the dialogue of readmesh "nastran", the read of
// the whole bulk-data file into the card record store, and one scan of the
// stored cards that checks every card it knows (a table of checks, a row a
// card), counts grids, elements and property cards, keeps the GRDSET
// defaults, records the coordinate systems and fills the property table; at
// the end it reserves room for the materials the second pass will make.
//
// A pass that fails leaves nothing: counts and tables cleared, the store
// closed, the material tables as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/nastran/card_reader.h"
#include "io/nastran/card_record_store.h"
#include "io/nastran/nastran_coordinate_systems.h"
#include "io/nastran/nastran_import_tables.h"
#include "run/input/input_line.h"
#include "run/run_context.h"

namespace hf::io {

// Everything one import keeps between its two passes. The part start owns
// one and hands it to both passes; the store stays open after the first.
struct nastran_import {
  card_record_store store;
  // The deck as its name was given, and the command line that gave it: an
  // error found in the deck names the deck and points there.
  std::string deck_name;
  std::optional<run::input_line> deck_name_line;
  nastran_import_counts counts;
  // Warnings of the scan: cards cut short, cards and INCLUDE files not read.
  int32_t scan_warning_count = 0;
  nastran_property_table properties;
  nastran_coordinate_systems systems;
  // The element cards whose field checks failed, by the store's number of
  // their first record, ascending: the second pass makes nothing of them
  // and counts them dropped.
  std::vector<int32_t> refused_element_cards;
  [[nodiscard]] bool is_refused_element_card(int32_t card_record) const;

  // Counts cleared, tables emptied (the store is left as it is).
  void clear_tables();
};

// Reports the input error of a fault found in the deck: the caret points at
// the deck's name in the command input when that is known.
void report_deck_error(run::command_io& io, const nastran_import& import);

// Status of the first pass.
inline constexpr int nastran_first_pass_done = 0;        // read and scanned; the second pass may run
inline constexpr int nastran_nothing_imported = 1;       // given up, no input, file or store not opened, reader failed
inline constexpr int nastran_store_unreadable = 2;       // the store could not be read back

// nastran_import_first_pass
//
// Asks " NASTRAN file name:" and " NASTRAN part:" until "endpart" ("abort"
// gives up; another word is refused with " error - illegal NASTRAN part
// command at line " and the input line number, and asked again), opens the
// file on the bulk-data unit, reads it into the store and scans it. Card
// errors never stop the import: the first ten are written, and a count above
// ten ends the pass with " There were ", the count and " errors in the
// NASTRAN file". The file is never left open. A non-zero status leaves
// nothing (see above).
[[nodiscard]] int nastran_import_first_pass(run::run_context& rc, nastran_import& import);

// The same from the point where the file is open: opens the store, reads the
// bulk data from next_line into it and scans it. Each failure writes its
// message and reports the input error, as the pass does.
[[nodiscard]] int read_and_scan_nastran_deck(run::run_context& rc, nastran_import& import,
                                             const bulk_data_line_source& next_line);

// The scan alone over a filled store (from its first card), with the
// material reservation at the end (nastran_card_scan.cpp). Returns the pass
// status (0 or 2) and the number of card errors in error_count.
[[nodiscard]] int scan_nastran_cards(run::run_context& rc, nastran_import& import, int32_t& error_count);

}  // namespace hf::io
