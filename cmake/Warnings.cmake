# One set of warnings for every target of the project.
function(gp_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Wcast-qual -Wnull-dereference -Wimplicit-fallthrough)
  if(GP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
