# Merge-phase information, listing and display-selection commands; model size summary.
target_sources(hf_merge PRIVATE
    commands/model_commands.cpp
    commands/information_commands.cpp
    commands/display_selection.cpp
    commands/material_part_display.cpp
    commands/number_list_selection.cpp
    commands/listings.cpp
    commands/model_size_summary.cpp)
