# The WebAssembly build (emcmake cmake --preset web): compiler flags shared by every target and
# the fixes that the libraries' installed CMake files need there.

# Coroutine names in std (see cmake/web/include/coroutine); the engine's sequences resume each
# other in tail position, which needs wasm tail calls to keep the stack flat.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
# std::jthread and floating-point from_chars, which libc++ 13 lacks (see the header).
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web/include/pairpath_web_compat.h")
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions -sALLOW_MEMORY_GROWTH=1)
# Everything is downloaded before the title shows, so the code is built for size; the rules and
# the search keep full speed (web/CMakeLists.txt).
# Link-time optimisation drops and merges what a file-by-file build has to keep.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG -flto")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto")
add_link_options(-flto)
# The embedded files' symbols are defined in inline assembly, which the LTO linker takes for
# functions; their sources are compiled to plain objects (content/, EmbedText.cmake).
set(PAIRPATH_NO_LTO -fno-lto)

# SDL2_image decodes PNG with its bundled stb code, yet its CMake file still looks for libpng.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

# Static-only installs name their targets NAME-static.
function(pairpath_web_static_alias target)
  if(NOT TARGET ${target} AND TARGET ${target}-static)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES ${target}-static)
  endif()
endfunction()
