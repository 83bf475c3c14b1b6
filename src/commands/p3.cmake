# Definition listings, and deleting and copying definitions.
target_sources(hf_commands PRIVATE
    definition_listings.cpp
    definition_deletion.cpp)
