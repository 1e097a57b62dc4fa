include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/BuildCopies.cmake)

# Sounds the game takes from a Debian package instead of the repository.
#
#   sq_copy_system_sounds(<dest dir> [TARGET <name>])
#
# Copies camera-shutter.oga and complete.oga of sound-theme-freedesktop, with the package's
# copyright file (their CC-BY / CC-BY-SA licences ask for it to travel with them), into
# <dest dir> at build time, through a target that is part of ALL (named <name>, or sq_sounds_<n>
# when none is given; the name is returned in SQ_COPY_SYSTEM_SOUNDS_TARGET). Configuring fails,
# naming the package to install, when a sound is missing. SQ_SYSTEM_SOUNDS_DIR (a cache variable)
# can point at another copy of the theme's stereo/ folder.

# Cache (global) variables: this file is included once, but used from several folders.
set(SQ_SYSTEM_SOUND_FILES camera-shutter.oga complete.oga CACHE INTERNAL "")
set(SQ_SYSTEM_SOUNDS_PACKAGE sound-theme-freedesktop CACHE INTERNAL "")
set(SQ_SYSTEM_SOUNDS_DIR /usr/share/sounds/freedesktop/stereo CACHE PATH
    "Folder of the freedesktop sound theme's stereo sounds (Debian package sound-theme-freedesktop)")

function(sq_copy_system_sounds dest)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TARGET" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sq_copy_system_sounds: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}; "
                        "use sq_copy_system_sounds(<dest dir> [TARGET <name>])")
  endif()
  set(package ${SQ_SYSTEM_SOUNDS_PACKAGE})
  set(outputs "")
  foreach(file IN LISTS SQ_SYSTEM_SOUND_FILES)
    set(source ${SQ_SYSTEM_SOUNDS_DIR}/${file})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "The game's sound ${file} is missing from ${SQ_SYSTEM_SOUNDS_DIR}: install the "
                          "Debian package ${package} (apt-get install ${package}) or set "
                          "SQ_SYSTEM_SOUNDS_DIR to a folder that holds it.")
    endif()
    sq_copy_at_build(${source} ${dest} ${file} "the sound" outputs)
  endforeach()

  sq_copy_package_copyright(${package} ${dest} sounds docs/CREDITS-sounds.md outputs)
  sq_add_copy_target("${ARG_TARGET}" sq_sounds target ${outputs})
  set(SQ_COPY_SYSTEM_SOUNDS_TARGET ${target} PARENT_SCOPE)
endfunction()
