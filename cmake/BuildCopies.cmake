include_guard(GLOBAL)

# Shared steps of the functions that copy files from Debian packages into the game's assets at
# build time (GameAssets.cmake, Sounds.cmake).

# Copies `source` to `dest_dir/name` at build time; appends the copy to the list `out_var`.
function(sq_copy_at_build source dest_dir name what out_var)
  add_custom_command(OUTPUT ${dest_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${dest_dir}/${name}
    DEPENDS ${source}
    COMMENT "Copying ${what} ${name}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${dest_dir}/${name} PARENT_SCOPE)
endfunction()

# Copies a package's copyright file next to its files (their licences ask for the notice to
# travel with them), or warns naming the credits page when the system has no documentation.
function(sq_copy_package_copyright package dest_dir what credits out_var)
  set(copyright /usr/share/doc/${package}/copyright)
  if(EXISTS ${copyright})
    set(copied "")
    sq_copy_at_build(${copyright} ${dest_dir} ${package}.copyright "the copyright of" copied)
    set(${out_var} ${${out_var}} ${copied} PARENT_SCOPE)
  else()
    message(WARNING "${copyright} is missing (documentation excluded from this system?): "
                    "the ${what} are copied without their licence notice; see ${credits}.")
  endif()
endfunction()

# Makes the target (part of ALL) that builds the copies: named `name`, or `<prefix>_<n>` when
# `name` is empty; returns its name in `out_var`.
function(sq_add_copy_target name prefix out_var)
  if(name)
    set(target ${name})
  else()
    get_property(count GLOBAL PROPERTY SQ_COPY_TARGET_COUNT_${prefix})
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY SQ_COPY_TARGET_COUNT_${prefix} ${count})
    set(target ${prefix}_${count})
  endif()
  add_custom_target(${target} ALL DEPENDS ${ARGN})
  set(${out_var} ${target} PARENT_SCOPE)
endfunction()
