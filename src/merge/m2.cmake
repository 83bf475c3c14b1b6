# Face tables, displayed-node marks and spring pairing of the merged model.
target_sources(hf_merge PRIVATE
    face_tables/face_build_support.cpp
    face_tables/linear_face_table.cpp
    face_tables/quadratic_face_table.cpp
    face_tables/displayed_nodes.cpp
    face_tables/spring_pairs.cpp)
