# Window records, the event ring and the window procedure.
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/window_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_ring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_procedure.cpp)
