# The web build's libraries: built for WebAssembly by scripts/build-web into LR_WEB_PREFIX,
# under the same target names the native build finds on the system.

set(LR_WEB_PREFIX "" CACHE PATH "Where scripts/build-web installed the web libraries")
if(NOT EXISTS "${LR_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${LR_WEB_PREFIX}': build with scripts/build-web")
endif()
set(include ${LR_WEB_PREFIX}/include)
set(lib ${LR_WEB_PREFIX}/lib)

function(lr_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  # System headers, so that their warnings do not bury ours.
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
endfunction()

lr_web_library(SQLite::SQLite3 INCLUDES ${include} LIBS ${lib}/libsqlite3.a)
lr_web_library(SDL2::SDL2 INCLUDES ${include} LIBS ${lib}/libSDL2.a)
lr_web_library(PkgConfig::BULLET INCLUDES ${include}/bullet
  LIBS ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
lr_web_library(RecastNavigation INCLUDES ${include}/recastnavigation
  LIBS ${lib}/libDetourCrowd.a ${lib}/libDetour.a ${lib}/libRecast.a)
# Header-only, from the system's packages (linked into the prefix without the rest of
# /usr/include).
lr_web_library(glm::glm INCLUDES ${include})
lr_web_library(nlohmann_json::nlohmann_json INCLUDES ${include})
lr_web_library(CLI11::CLI11 INCLUDES ${include})
# The browser brings GL itself, and fonts come packed with the assets.
lr_web_library(PkgConfig::EPOXY)
lr_web_library(PkgConfig::FONTCONFIG)
lr_web_library(Threads::Threads)
# Debian's libstb carries the implementation natively; here it is compiled in.
file(WRITE ${CMAKE_BINARY_DIR}/stb.c
  "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#include <stb/stb_image_write.h>\n#include <stb/stb_truetype.h>\n")
add_library(lr_stb STATIC ${CMAKE_BINARY_DIR}/stb.c)
target_include_directories(lr_stb SYSTEM PUBLIC ${include})
target_compile_options(lr_stb PRIVATE -w)
lr_web_library(PkgConfig::STB INCLUDES ${include} LIBS lr_stb)

# The game throws for broken data, and the coroutines come from libc++'s experimental header.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
