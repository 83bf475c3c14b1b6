# The display core: windows and their messages, the headless backend and its
# script, the clipboard, menus, message boxes and the font chooser.
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/display_core.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clipboard_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus_and_boxes.cpp)
