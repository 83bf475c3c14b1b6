target_sources(hf_run_tests PRIVATE
    comments/saved_comments_test.cpp)
