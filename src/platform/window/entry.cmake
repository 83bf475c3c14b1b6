target_sources(hf_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win_main.cpp)
