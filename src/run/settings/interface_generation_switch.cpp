// Interface-generation switch: its one accessor and the "tascint" command.
#include "run/settings/interface_generation_switch.h"

#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::run {

// The value -1 makes the call a pure read, so one accessor serves both to query and to set. Any
// other value is stored as given.
int32_t tascint_switch(common_settings& settings, int32_t value) {
    const int32_t previous = settings.tascint_interfaces_off;
    if (value != tascint_read_only) settings.tascint_interfaces_off = value;
    return previous;
}

bool read_tascint_command(run_context& rc, const std::string& keyword) {
    // Returning false before any read leaves the input in place for the caller to try other
    // commands.
    if (!keyword_is(keyword, "tascint")) return false;
    std::string word;
    // A failed read still returns true, because the keyword itself was recognised and taken.
    if (read_keyword(rc.io, "Interface Generation on/off:", word) != 0) return true;
    if (keyword_is(word, "on")) {
        (void)tascint_switch(rc.settings, tascint_on);
    } else if (keyword_is(word, "off")) {
        (void)tascint_switch(rc.settings, tascint_off);
    } else {
        // The word is cut at its trimmed length so that padding blanks stay out of the message.
        write_message(rc.io, " warning - tascint takes on or off: " + word.substr(0, static_cast<std::size_t>(trimmed_length(word))));
    }
    return true;
}

}  // namespace hf::run
