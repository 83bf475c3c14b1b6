# Titles and picture options, surface definition commands, the geometric
# calculator and the point queries of the second common set.
target_sources(hf_commands PRIVATE
    picture_option_commands.cpp
    surface_definition_commands.cpp
    geometric_calculator.cpp
    point_query_commands.cpp)
