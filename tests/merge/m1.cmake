# Tests of the merge-phase loop, its entry, its ladder and the merged nodes.
target_sources(hf_merge_tests PRIVATE
    merge_keywords_test.cpp merge_nodes_test.cpp closing_chain_test.cpp)
