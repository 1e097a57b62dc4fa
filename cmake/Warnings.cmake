# Warnings for our own code only; library headers come in as SYSTEM includes.
function(sq_apply_warnings target)
  target_compile_options(${target} INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                                             -Wnon-virtual-dtor -Wno-unused-parameter)
  if(SQ_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
