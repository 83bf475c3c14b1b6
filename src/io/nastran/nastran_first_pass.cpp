// NASTRAN import, first pass: the dialogue of readmesh "nastran", the read of
// the bulk-data file into the card record store, and the scan of the stored
// cards (nastran_card_scan.cpp); a pass that gives up leaves nothing.
#include "io/nastran/nastran_first_pass.h"

#include <algorithm>
#include <span>
#include <string>

#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace {

int32_t materials_in_use(const run::run_context& rc) {
  if (rc.counts.highest_material > 1) return rc.counts.highest_material;
  const std::span<const int32_t> headers = rc.ws.array(run::ws_slot::material_headers);
  if (headers.size() < static_cast<std::size_t>(run::material_header_words)) return 0;
  const auto first = headers.first(static_cast<std::size_t>(run::material_header_words));
  return std::any_of(first.begin(), first.end(), [](int32_t w) { return w != 0; }) ? 1 : 0;
}

}  // namespace

void report_deck_error(run::command_io& io, const nastran_import& import) {
  if (import.deck_name_line) {
    run::report_input_error_at(io, *import.deck_name_line);
  } else {
    run::report_input_error(io);
  }
}

namespace {

int give_up(nastran_import& import, int status) {
  import.clear_tables();
  import.store.close();
  return status;
}

// Opens the store and reads the bulk data into it with read (one of the
// card reader's two forms); 0, or the status of a pass that gave up.
template <typename Read>
int fill_card_store(run::run_context& rc, nastran_import& import, Read read) {
  import.clear_tables();
  import.counts.existing_material_count = materials_in_use(rc);
  if (import.store.open() != 0) {
    run::report_input_error(rc.io, " warning - cannot create temporary file");
    return give_up(import, nastran_nothing_imported);
  }
  const int read_status = read(import.store);
  report_spread_digit_fields(rc.io, import.store.state);
  if (read_status != 0) {
    report_nastran_error(rc.io, import.store.state, import.deck_name);
    report_deck_error(rc.io, import);
    return give_up(import, nastran_nothing_imported);
  }
  return nastran_first_pass_done;
}

int scan_or_give_up(run::run_context& rc, nastran_import& import) {
  int32_t errors = 0;
  const int status = scan_nastran_cards(rc, import, errors);
  // The card errors and warnings name their lines; the deck they are lines
  // of is named once.
  if ((errors > 0 || import.scan_warning_count > 0) && !import.deck_name.empty()) {
    write_message_naming(rc.io, "    in NASTRAN input file ", import.deck_name, "");
  }
  return status == nastran_first_pass_done ? status : give_up(import, status);
}

}  // namespace

void nastran_import::clear_tables() {
  counts = {};
  scan_warning_count = 0;
  properties.clear();
  systems.clear();
  refused_element_cards.clear();
}

bool nastran_import::is_refused_element_card(int32_t card_record) const {
  return std::binary_search(refused_element_cards.begin(), refused_element_cards.end(), card_record);
}

int read_and_scan_nastran_deck(run::run_context& rc, nastran_import& import, const bulk_data_line_source& next_line) {
  const int filled = fill_card_store(rc, import, [&](card_record_store& store) {
    return read_nastran_bulk_data(next_line, store);
  });
  return filled == nastran_first_pass_done ? scan_or_give_up(rc, import) : filled;
}

int nastran_import_first_pass(run::run_context& rc, nastran_import& import) {
  run::command_io& io = rc.io;
  import.clear_tables();
  std::string name;
  if (run::read_word(io, " NASTRAN file name:", name) != 0) return nastran_nothing_imported;
  // A file that cannot be opened is reported where its name was given.
  const run::input_line name_line = io.input;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  import.deck_name = name;
  import.deck_name_line = name_line;
  for (;;) {
    if (io.run_ended) return nastran_nothing_imported;
    std::string keyword;
    if (run::read_keyword(io, " NASTRAN part:", keyword) != 0) return nastran_nothing_imported;
    if (run::keyword_is(keyword, "abort")) return nastran_nothing_imported;
    if (run::keyword_is(keyword, "endpart")) break;
    run::report_input_error(io, " error - illegal NASTRAN part command at line " +
                                    run::format_integer(run::get_input_line_number(io), 8));
  }
  const auto unit = static_cast<int32_t>(nastran_unit::bulk_data_file);
  if (const int opened = name.empty() ? run::io_file_missing : io.units.open_input(unit, name); opened != run::io_ok) {
    run::write_message(io, " error - cannot open NASTRAN file");
    run::write_open_failure(io, name, opened);
    run::report_input_error_at(io, name_line);
    return give_up(import, nastran_nothing_imported);
  }
  const int filled = fill_card_store(rc, import, [&](card_record_store& store) {
    return read_nastran_bulk_data(io.units, unit, store);
  });
  if (const int closed = io.units.close(unit); closed != run::io_ok) run::report_close_error(io, unit, closed, 0);
  return filled == nastran_first_pass_done ? scan_or_give_up(rc, import) : filled;
}

}  // namespace hf::io
