// A pair saved as the TASCflow writer saves its .grd and .bcf: both written
// on units 33 and 34, closed, then put in place together.
#pragma once

#include <string>
#include <utility>

#include "run/units/unit_files.h"

namespace hf::test {

// Writes "TEXT grd" and "TEXT bcf" into grd and bcf and puts them in
// place together: the first failing status, io_ok when none.
inline int save_pair(run::unit_files& units, const std::string& grd, const std::string& bcf, const std::string& text) {
    for (const auto& [unit, path] : {std::pair{33, grd}, std::pair{34, bcf}}) {
        const int opened = units.open_replacement(unit, path, run::unit_form::formatted);
        if (opened != run::io_ok) return opened;
        const int status = units.write_line(unit, text + " " + path.substr(path.size() - 3));
        if (status != run::io_ok) return status;
    }
    run::replacement_stream first, second;
    if (const int status = units.close_unit_before_rename(33, first); status != run::io_ok) return status;
    if (const int status = units.close_unit_before_rename(34, second); status != run::io_ok) {
        run::unit_files::discard_closed_replacement(first);
        return status;
    }
    int failed = 0;
    return run::unit_files::rename_pair_into_place(first, second, failed);
}

}  // namespace hf::test
