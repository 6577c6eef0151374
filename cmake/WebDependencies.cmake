# The browser build's libraries. SDL2, SDL2_ttf, FreeType, Bullet, zlib and GoogleTest were built by
# scripts/web.sh from Debian's source packages into TB_WEB_DEPS; glm's, stb's and libnoise's
# headers are linked in there from the installed -dev packages; OpenGL ES 3 and OpenAL are
# emscripten's own.
set(TB_WEB_DEPS "" CACHE PATH "Prefix holding the web build's libraries (made by scripts/web.sh)")
if(NOT EXISTS ${TB_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "No web libraries in TB_WEB_DEPS='${TB_WEB_DEPS}': build with scripts/web.sh")
endif()

# libc++ 13 lacks <coroutine> and the float conversions of <charconv>. Clang 14 finds the
# Coroutines TS's traits through the shim and says that support ends with LLVM 15: this toolchain
# is 14.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/libcxx-shims)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Release flags as the dependencies were built: wasm SIMD and link-time optimisation across all.
add_compile_options(-msimd128 -mnontrapping-fptoint -msign-ext -mbulk-memory)
# The link's level decides the code generated from all that bitcode.
set(TB_WEB_LINK_OPT "-O3" CACHE STRING "Optimisation of the browser build's link-time code generation")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-O3 -flto)
  add_link_options(${TB_WEB_LINK_OPT} -flto)
endif()

function(tb_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs ${TB_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}")
endfunction()

tb_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${TB_WEB_DEPS}/include/SDL2)
tb_web_library(freetype LIBS libfreetype.a INCLUDES ${TB_WEB_DEPS}/include/freetype2)
tb_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a INCLUDES ${TB_WEB_DEPS}/include/SDL2 LINK SDL2::SDL2 freetype)
tb_web_library(tb::bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
               INCLUDES ${TB_WEB_DEPS}/include/bullet)
tb_web_library(glm::glm INCLUDES ${TB_WEB_DEPS}/include)
tb_web_library(ZLIB::ZLIB LIBS libz.a INCLUDES ${TB_WEB_DEPS}/include)
tb_web_library(libnoise::headers INCLUDES ${TB_WEB_DEPS}/include)
tb_web_library(OpenAL::OpenAL LINK "-lopenal")
tb_web_library(tb::gl LINK "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
# No threads in the browser build (see TimedTaskThread).
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(tb_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementation.c)
target_include_directories(tb_stb PUBLIC ${TB_WEB_DEPS}/include)
target_compile_options(tb_stb PRIVATE -w)
add_library(tb::stb ALIAS tb_stb)

if(TB_TESTS)
  tb_web_library(GTest::gtest LIBS libgtest.a INCLUDES ${TB_WEB_DEPS}/include)
  tb_web_library(GTest::gmock LIBS libgmock.a INCLUDES ${TB_WEB_DEPS}/include LINK GTest::gtest)
  tb_web_library(GTest::gtest_main LINK tb_node_test_main)
endif()
