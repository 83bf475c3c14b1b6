# Merge-phase information, listing and display-selection commands; model size summary.
target_sources(hf_merge_tests PRIVATE
    commands/model_size_summary_test.cpp
    commands/listings_test.cpp
    commands/number_list_selection_test.cpp
    commands/display_selection_test.cpp
    commands/material_part_display_test.cpp
    commands/model_commands_test.cpp
    commands/information_commands_test.cpp)
