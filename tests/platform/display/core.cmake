# Tests of the display core.
target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/display_core_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_clipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_menu_test.cpp)
