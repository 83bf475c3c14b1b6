target_sources(hf_part PRIVATE
    transfinite_volume.cpp face_point_search.cpp bilinear_inversion.cpp elliptic_update.cpp)
