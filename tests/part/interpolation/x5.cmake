target_sources(hf_part_tests PRIVATE
    transfinite_volume_test.cpp face_point_search_test.cpp bilinear_inversion_test.cpp elliptic_update_test.cpp)
