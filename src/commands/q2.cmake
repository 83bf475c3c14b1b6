target_sources(hf_commands PRIVATE
    presentation_settings.cpp)
