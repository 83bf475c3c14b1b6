target_sources(hf_commands_tests PRIVATE
    definition_listings_test.cpp
    definition_deletion_test.cpp)
