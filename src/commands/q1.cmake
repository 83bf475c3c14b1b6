# Geometry import options and curve window plots.
target_sources(hf_commands PRIVATE
    import_options.cpp
    curve_window_plots.cpp)
