// IGES file reader: reads one 80-column IGES file and appends its entities to
// the run's IGES tables (directory and parameter words), resolving the
// references between them; a failed file leaves the tables as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/iges/iges_field_scanner.h"
#include "io/iges/iges_reader_state.h"
#include "run/run_context.h"

namespace hf::io {

// Reads the named file (from the demonstration store when it holds the name,
// else the named file). Returns 0 on success with the ranges set, 1 when the
// file could not be read (reported; the tables are as before).
[[nodiscard]] int read_iges_file(run::run_context& run, iges_reader_state& st, std::string_view name,
                                 iges_read_ranges& ranges);

// The pieces of one read, in the order the reader calls them.
int32_t iges_file_key(std::string_view name);
bool read_iges_global_section(iges_scanner& sc, iges_reader_state& st, int& column);
bool read_iges_directory_entry(run::run_context& run, iges_reader_state& st, iges_scanner& sc);

// Outcome of one parameter record.
struct iges_record_result {
  int status = 0;       // 11: the type field is not an integer
  bool ended = false;   // the record delimiter has been read
  bool skipped = false; // stepped over, no block made
};
// Reads the record whose first line is current into a block at the next free
// parameter word (Its length in block word 1; not yet committed).
iges_record_result read_iges_parameter_record(run::run_context& run, iges_reader_state& st, iges_scanner& sc,
                                              int32_t form, int32_t directory_type);
// Resolves the references of the file's entities (entities first_entity to
// last_entity, from 1), validates them and fills the derived words.
void resolve_iges_references(run::run_context& run, iges_reader_state& st, iges_scanner& sc,
                             int32_t entities_before, int32_t entity_count);

// The level report of the file just read.
void list_iges_levels(run::command_io& io, const iges_reader_state& st);

// Helpers of the record readers: the block of the entity being read.
inline int32_t block_word_index(const iges_reader_state& st, int32_t w) {
  return st.model.positions.next_parameter_word + w - 1;
}

}  // namespace hf::io
