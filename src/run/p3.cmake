# Saved comment lines of a run and the "comment" command.
target_sources(hf_run PRIVATE
    comments/saved_comments.cpp
    comments/comment_command.cpp)
