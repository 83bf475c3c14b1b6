target_sources(hf_part PRIVATE node_numbering.cpp numbering_rules.cpp later_subsystem_passes.cpp)
