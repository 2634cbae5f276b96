# The web build's libraries: Bullet, SDL2, SQLite and FreeType compiled by scripts/web-libs from Debian's
# source packages at the pinned versions, the header-only ones as Debian installs them, GL ES 3
# and OpenAL from Emscripten itself. Each gets the target name the desktop build's package
# lookups give, so the rest of the build does not tell the platforms apart.
if(DEFINED ENV{DASHPILE_WEB_LIBS})
  set(web_libs_default "$ENV{DASHPILE_WEB_LIBS}")
else()
  set(web_libs_default "${CMAKE_SOURCE_DIR}/build/web-libs")
endif()
set(DASHPILE_WEB_LIBS "${web_libs_default}" CACHE PATH
  "Where scripts/web-libs keeps the web build's libraries")

file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/web-libs.pins" pin_lines REGEX "^[a-z]")
foreach(line ${pin_lines})
  string(REGEX MATCH "^([^ ]+) +([^ ]+)$" _ "${line}")
  set(pkg "${CMAKE_MATCH_1}")
  set(ver "${CMAKE_MATCH_2}")
  set(prefix "${DASHPILE_WEB_LIBS}/${pkg}-${ver}")
  set(stamp "${prefix}/.built")
  if(NOT EXISTS "${stamp}")
    message(FATAL_ERROR "web build: ${pkg} ${ver} is not built (run scripts/web-libs)")
  endif()
  file(STRINGS "${stamp}" built LIMIT_COUNT 1)
  if(NOT built STREQUAL ver)
    message(FATAL_ERROR "web build: ${prefix} holds ${pkg} '${built}', pinned is '${ver}'")
  endif()
  string(TOUPPER "${pkg}" key)
  set(WEB_${key} "${prefix}")
endforeach()

function(dashpile_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDE;LIBS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${T_INCLUDE})
  endif()
  if(T_LIBS OR T_LINK)
    target_link_libraries(${name} INTERFACE ${T_LIBS} ${T_LINK})
  endif()
endfunction()

set(headers "${DASHPILE_WEB_LIBS}/headers")
dashpile_web_target(SDL2::SDL2 INCLUDE "${WEB_LIBSDL2}/include" LIBS "${WEB_LIBSDL2}/lib/libSDL2.a")
dashpile_web_target(PkgConfig::BULLET INCLUDE "${WEB_BULLET}/include/bullet"
  LIBS "${WEB_BULLET}/lib/libBulletDynamics.a" "${WEB_BULLET}/lib/libBulletCollision.a"
       "${WEB_BULLET}/lib/libLinearMath.a")
dashpile_web_target(PkgConfig::SQLITE INCLUDE "${WEB_SQLITE3}/include"
  LIBS "${WEB_SQLITE3}/lib/libsqlite3.a")
dashpile_web_target(PkgConfig::FREETYPE INCLUDE "${WEB_FREETYPE}/include/freetype2"
  LIBS "${WEB_FREETYPE}/lib/libfreetype.a")
dashpile_web_target(PkgConfig::OPENAL LINK "-lopenal")
dashpile_web_target(PkgConfig::EPOXY LINK "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
# Debian builds stb's implementations into a shared library; here they are compiled from the
# same headers.
# (Written through configure_file, which leaves an unchanged file alone: no relink per configure.)
file(WRITE "${CMAKE_BINARY_DIR}/stb_implementations.c.in"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
configure_file("${CMAKE_BINARY_DIR}/stb_implementations.c.in"
  "${CMAKE_BINARY_DIR}/stb_implementations.c" COPYONLY)
add_library(web_stb STATIC "${CMAKE_BINARY_DIR}/stb_implementations.c")
target_include_directories(web_stb SYSTEM PUBLIC "${headers}")
dashpile_web_target(PkgConfig::STB LIBS web_stb)
dashpile_web_target(nlohmann_json::nlohmann_json INCLUDE "${headers}")
dashpile_web_target(glm::glm INCLUDE "${headers}")
dashpile_web_target(CLI11::CLI11 INCLUDE "${headers}")

# Scene files throw on bad input, and the game reports it: exceptions are caught, not aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# CMake knows no whole-archive linking for Emscripten; wasm-ld takes the same flags as ld.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's libc++ has the coroutine types under std::experimental only (engine/core/
# Coroutine.h); clang 14 says it will stop taking those.
add_compile_options(-Wno-deprecated-experimental-coroutine)
