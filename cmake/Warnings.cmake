# Warnings for our own code only; library headers come in as SYSTEM includes.
function(sq_apply_warnings target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} INTERFACE -Wshadow=local)  # GCC only
  endif()
  if(SQ_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
