# The merge-phase loop, its entry, its keyword ladder and the end of the
# ladder; the nodes of the merged model.
target_sources(hf_merge PRIVATE
    merge_entry.cpp merge_keywords.cpp merge_nodes.cpp closing_chain.cpp
    phase_exits.cpp picture_modes.cpp)
