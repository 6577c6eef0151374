# Every library the game builds on, as the same targets on each platform: the desktop finds the
# installed Debian packages, the browser build the ones scripts/web.sh built for it.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(TB_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TB_BENCH)
  find_package(benchmark REQUIRED)
endif()

# OpenGL 3.3 core through libepoxy; Debian's stb is compiled, so no implementation macros.
add_library(tb::gl ALIAS PkgConfig::EPOXY)
add_library(tb::stb ALIAS PkgConfig::STB)
add_library(tb::bullet ALIAS PkgConfig::BULLET)

find_path(NOISE_INCLUDE_DIR libnoise/noise.h REQUIRED)
find_library(NOISE_LIBRARY NAMES noise REQUIRED)
# The game needs libnoise's headers only; the library itself is the reference its tests compare with.
add_library(libnoise::headers INTERFACE IMPORTED)
set_target_properties(libnoise::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${NOISE_INCLUDE_DIR})
add_library(libnoise::libnoise UNKNOWN IMPORTED)
set_target_properties(libnoise::libnoise PROPERTIES
  IMPORTED_LOCATION ${NOISE_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${NOISE_INCLUDE_DIR})
