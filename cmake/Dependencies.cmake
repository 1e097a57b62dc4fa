# Third-party libraries, all from Debian 12 packages (scripts/install-deps.sh installs them); the
# browser build takes its own from a prefix (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(SDL2_mixer 2.6 REQUIRED CONFIG)
find_package(Bullet REQUIRED)                    # FindBullet module, not a config package
find_package(TinyGLTF REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(PNG REQUIRED)                       # pictures: the one decoder (ImageData.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(SQ_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
if(SQ_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()

# CMake 3.25's FindOpenGL has no GLES targets.
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
find_library(GLESv2_LIBRARY GLESv2 REQUIRED)
if(NOT TARGET GLES3::GLES3)
  add_library(GLES3::GLES3 UNKNOWN IMPORTED)
  set_target_properties(GLES3::GLES3 PROPERTIES IMPORTED_LOCATION "${GLESv2_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${GLES3_INCLUDE_DIR}")
endif()

add_library(bullet_iface INTERFACE)
target_include_directories(bullet_iface SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_iface INTERFACE ${BULLET_LIBRARIES})

# tweeny: header only, used for its ease curves.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny_iface INTERFACE)
target_include_directories(tweeny_iface SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
