include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/BuildCopies.cmake)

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
  foreach(entry IN LISTS SQ_SYSTEM_FONTS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 var)
    list(GET fields 1 file)
    list(GET fields 2 folder)
    list(GET fields 3 package)
    find_file(${var} ${file} PATHS ${folder} /usr/share/fonts/truetype /usr/share/fonts
              PATH_SUFFIXES quicksand dejavu material-design-icons-iconfont NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH  # host files, also under a cross toolchain
              DOC "The ${file} font the UI uses (Debian package ${package})")
    if(NOT ${var} OR NOT EXISTS "${${var}}")
      unset(${var} CACHE)  # look again on the next configure
      message(FATAL_ERROR "The game's font ${file} is missing: install the Debian package ${package} "
                          "(apt-get install ${package}) or set ${var} to the file.")
    endif()
    sq_copy_at_build(${${var}} ${dest} ${file} "the font" outputs)
    sq_copy_package_copyright(${package} ${dest} fonts docs/CREDITS.md outputs)
  endforeach()

  sq_add_copy_target("${ARG_TARGET}" sq_fonts target ${outputs})
  set(SQ_COPY_SYSTEM_FONTS_TARGET ${target} PARENT_SCOPE)
endfunction()
