# Tests of the model settings, delegated definitions, integration rules and
# model data commands.
target_sources(hf_commands_tests PRIVATE
    model_settings_commands_test.cpp
    delegated_definitions_test.cpp
    integration_rules_test.cpp
    model_data_commands_test.cpp)
