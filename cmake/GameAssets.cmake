include_guard(GLOBAL)

# Content the game takes from Debian packages instead of the repository.
#
#   sq_copy_system_fonts(<dest dir> [TARGET <name>])
#
# Copies the UI's fonts (Quicksand Bold, DejaVu Sans, Material Icons) and their packages'
# copyright files into <dest dir> at build time, through a target that is part of ALL (named
# <name>, or sq_fonts_<n> when none is given; the name is returned in SQ_COPY_SYSTEM_FONTS_TARGET).
# Configuring fails, naming the package to install, when a font file is missing. Each font's
# cache variable (SQ_FONT_QUICKSAND_BOLD, SQ_FONT_DEJAVU_SANS, SQ_FONT_MATERIAL_ICONS) can point
# at another copy of the file.

set(SQ_SYSTEM_FONTS
  # cache variable | file name | folder | Debian package
  "SQ_FONT_QUICKSAND_BOLD|Quicksand-Bold.ttf|/usr/share/fonts/truetype/quicksand|fonts-quicksand"
  "SQ_FONT_DEJAVU_SANS|DejaVuSans.ttf|/usr/share/fonts/truetype/dejavu|fonts-dejavu-core"
  "SQ_FONT_MATERIAL_ICONS|MaterialIcons-Regular.ttf|/usr/share/fonts/truetype/material-design-icons-iconfont|fonts-material-design-icons-iconfont"
)

function(sq_copy_system_fonts dest)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TARGET" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sq_copy_system_fonts: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}; "
                        "use sq_copy_system_fonts(<dest dir> [TARGET <name>])")
  endif()
  set(outputs "")
  set(commands "")
  foreach(entry IN LISTS SQ_SYSTEM_FONTS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 var)
    list(GET fields 1 file)
    list(GET fields 2 folder)
    list(GET fields 3 package)
    find_file(${var} ${file} PATHS ${folder} /usr/share/fonts/truetype /usr/share/fonts
              PATH_SUFFIXES quicksand dejavu material-design-icons-iconfont NO_DEFAULT_PATH
              DOC "The ${file} font the UI uses (Debian package ${package})")
    if(NOT ${var} OR NOT EXISTS "${${var}}")
      unset(${var} CACHE)  # look again on the next configure
      message(FATAL_ERROR "The game's font ${file} is missing: install the Debian package ${package} "
                          "(apt-get install ${package}) or set ${var} to the file.")
    endif()
    list(APPEND outputs ${dest}/${file})
    add_custom_command(OUTPUT ${dest}/${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${${var}} ${dest}/${file}
      DEPENDS ${${var}}
      COMMENT "Copying the font ${file}"
      VERBATIM)
    # The font licences ask for their notices to travel with the files.
    set(copyright /usr/share/doc/${package}/copyright)
    if(EXISTS ${copyright})
      list(APPEND outputs ${dest}/${package}.copyright)
      add_custom_command(OUTPUT ${dest}/${package}.copyright
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${copyright} ${dest}/${package}.copyright
        DEPENDS ${copyright}
        COMMENT "Copying the copyright of ${package}"
        VERBATIM)
    else()
      message(WARNING "${copyright} is missing (documentation excluded from this system?): "
                      "the fonts are copied without their licence notice; see docs/CREDITS.md.")
    endif()
  endforeach()

  if(ARG_TARGET)
    set(target ${ARG_TARGET})
  else()
    get_property(count GLOBAL PROPERTY SQ_SYSTEM_FONTS_COUNT)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY SQ_SYSTEM_FONTS_COUNT ${count})
    set(target sq_fonts_${count})
  endif()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(SQ_COPY_SYSTEM_FONTS_TARGET ${target} PARENT_SCOPE)
endfunction()
