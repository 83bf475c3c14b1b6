target_sources(hf_commands_tests PRIVATE
    import_options_test.cpp
    curve_window_plots_test.cpp)
