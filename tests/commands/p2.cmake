target_sources(hf_commands_tests PRIVATE
    picture_option_commands_test.cpp
    surface_definition_commands_test.cpp
    geometric_calculator_test.cpp
    point_query_commands_test.cpp)
