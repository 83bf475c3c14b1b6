target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlay_test.cpp)
