# Graphics-interface services and the entry-point glue with the cursors.
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/graphics_services.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_glue.cpp)
