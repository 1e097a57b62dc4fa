# The browser build's libraries: SDL2, SDL2_mixer, Bullet and FreeType built with emscripten from
# Debian's source packages, and the header-only ones, all in one prefix (scripts/web-deps.sh
# makes it; SQ_WEB_PREFIX points at it). The targets carry the same names as on the desktop.
set(SQ_WEB_PREFIX "" CACHE PATH "Prefix with the browser build's libraries (scripts/web-deps.sh)")
if(NOT SQ_WEB_PREFIX OR NOT EXISTS "${SQ_WEB_PREFIX}/include/glm")
  message(FATAL_ERROR "The browser build needs its libraries: run ./scripts/web.sh (it builds them "
                      "into build/web-prefix), or set SQ_WEB_PREFIX to such a prefix.")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${SQ_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${SQ_WEB_PREFIX}")
set(inc "${SQ_WEB_PREFIX}/include")

function(sq_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LIBS;INCLUDES;DEFINES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l IN LISTS ARG_LIBS)
    if(NOT EXISTS "${SQ_WEB_PREFIX}/lib/${l}")
      message(FATAL_ERROR "${SQ_WEB_PREFIX}/lib/${l} is missing: run ./scripts/web-deps.sh again")
    endif()
    list(APPEND libs "${SQ_WEB_PREFIX}/lib/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

sq_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${inc}/SDL2")
sq_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES "${inc}/SDL2")
# emscripten puts its own SDL 1 headers on the system include path: ours must come first (-I).
set_target_properties(SDL2::SDL2 SDL2_mixer::SDL2_mixer PROPERTIES SYSTEM OFF)
sq_web_library(PNG::PNG LIBS libpng16.a libz.a INCLUDES "${inc}")
sq_web_library(Freetype::Freetype LIBS libfreetype.a libz.a INCLUDES "${inc}/freetype2")
sq_web_library(bullet_iface LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
               INCLUDES "${inc}/bullet")
sq_web_library(glm::glm INCLUDES "${inc}")
sq_web_library(nlohmann_json::nlohmann_json INCLUDES "${inc}")
sq_web_library(CLI11::CLI11 INCLUDES "${inc}")
# spdlog with Debian's fmt, both header-only here.
sq_web_library(spdlog::spdlog INCLUDES "${inc}" DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
sq_web_library(tweeny_iface INCLUDES "${inc}")
# GLES 3 is emscripten's own (WebGL2); the link options live on the executable.
add_library(GLES3::GLES3 INTERFACE IMPORTED GLOBAL)

# Debian ships stb and tinygltf compiled; here their implementations are one unit of ours.
add_library(sq_web_impl STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementation.cpp
            ${CMAKE_SOURCE_DIR}/cmake/web/TinyGltfImplementation.cpp)
target_include_directories(sq_web_impl SYSTEM PUBLIC "${inc}" "${inc}/stb")
add_library(PkgConfig::STB ALIAS sq_web_impl)
add_library(TinyGLTF::TinyGLTF ALIAS sq_web_impl)
