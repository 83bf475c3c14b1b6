# Face tables, displayed-node marks and spring pairing.
target_sources(hf_merge_tests PRIVATE
    face_tables/linear_face_table_test.cpp
    face_tables/quadratic_face_table_test.cpp
    face_tables/displayed_nodes_test.cpp
    face_tables/spring_pairs_test.cpp)
