# Compiles go through ccache when it is installed: the test command builds every preset afresh in
# each new clone, and the cache makes a repeat run cost little. Paths under the source tree are
# hashed relative to it, so a clone in another folder finds the same entries.
option(PAIRPATH_CCACHE "Compile through ccache when it is installed" ON)
find_program(PAIRPATH_CCACHE_PROGRAM ccache)
if(PAIRPATH_CCACHE AND PAIRPATH_CCACHE_PROGRAM AND NOT EMSCRIPTEN AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
                                  CCACHE_NOHASHDIR=true ${PAIRPATH_CCACHE_PROGRAM})
endif()
