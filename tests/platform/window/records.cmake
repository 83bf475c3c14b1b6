# Tests of the window records, the event ring and the window procedure.
target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/window_record_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/event_ring_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_procedure_test.cpp)
