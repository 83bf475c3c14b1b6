// The data file a surface reader reads: the file store's copy when the store
// holds the name, else the named file itself, opened on the data-file unit
// through the opener of command files, so that only a regular file or a FIFO
// is read (a device, a socket or a folder is refused). The unit is closed
// when the reader is done; a store copy loses its name as it is opened and
// never outlives the reader, the named file is never deleted.
#pragma once

#include <string>
#include <unistd.h>

#include "platform/demo_file_store.h"
#include "run/units/unit_files.h"

namespace hf::geometry {

class data_file_source {
 public:
  data_file_source(run::unit_files& units, const std::string& name) : units_(units) {
    std::string copy;
    if (platform::extract_demo_file(name, copy) > 0) {
      status_ = units_.open_input(unit, copy, name, /*delete_on_close=*/true);
      if (status_ != run::io_ok) ::unlink(copy.c_str());
    } else {
      status_ = name.empty() ? run::io_file_missing : units_.open_input(unit, name);
    }
  }
  ~data_file_source() {
    if (status_ == run::io_ok) (void)units_.close(unit);
  }
  data_file_source(const data_file_source&) = delete;
  data_file_source& operator=(const data_file_source&) = delete;

  bool is_open() const { return status_ == run::io_ok; }
  // The status of the open: io_ok, or why the file could not be opened.
  int status() const { return status_; }
  static constexpr int32_t unit = run::unit_number(run::run_unit::data_file);

 private:
  run::unit_files& units_;
  int status_ = run::io_file_missing;
};

}  // namespace hf::geometry
