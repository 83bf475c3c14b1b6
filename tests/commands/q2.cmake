target_sources(hf_commands_tests PRIVATE
    presentation_settings_test.cpp)
