# Model settings, delegated definitions, integration rules and model data
# commands of the second common set.
target_sources(hf_commands PRIVATE
    delegated_definitions.cpp
    integration_rules.cpp
    model_data_commands.cpp)
