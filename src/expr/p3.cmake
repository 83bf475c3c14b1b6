# Coordinate expressions at the nodes of transition faces.
target_sources(hf_expr PRIVATE transition_expressions.cpp)
