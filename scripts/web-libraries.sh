#!/usr/bin/env bash
# The library recipe of the browser build, run by scripts/web-setup.sh (which keys the cached
# prefix by this file): scripts/web-libraries.sh WORK PREFIX JOBS builds the unpacked source
# packages in WORK for WebAssembly and installs them into PREFIX.
set -euo pipefail
work="$1"
prefix="$2"
jobs="$3"
start="${WEB_SETUP_START:-$(date +%s)}"
say() { echo "web-setup: $*" >&2; }
export NODE_PATH=/usr/share/nodejs
# Steps: the libraries below in this order.
SOURCES=(freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image fmtlib sqlite3)

log="$work/build.log"
step=0
run() {
  if ! "$@" >>"$log" 2>&1; then
    say "failed: $*"
    tail -40 "$log" >&2
    exit 1
  fi
}
cmake_lib() {
  local name="$1"
  shift
  step=$((step + 1))
  say "[$step/${#SOURCES[@]}] $name ($(($(date +%s) - start)) s so far)"
  # Optimized for size: every byte is downloaded before the game starts, and none of these
  # libraries is on a path where the game waits for it.
  run emcmake cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  run cmake --build "$work/$name/_build" -j "$jobs"
  run cmake --install "$work/$name/_build"
}

# Only the modules a TrueType font needs (the game's font is one): every module in the list is
# linked in, whether or not a face of its kind is ever opened.
cat >"$work/freetype/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Threads off: the page runs on the browser's main thread without shared memory.
# No YUV surfaces or textures either: the game draws RGBA only.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF \
  -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0"
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The game's sounds are WAV only.
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
# PNG through the bundled stb decoder, so no libpng and zlib to build.
cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
cmake_lib fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF -DCMAKE_CXX_STANDARD=20

# SQLite's source package is the full tree: its amalgamation is made with the host's compiler and
# tclsh, then compiled for WebAssembly. No threads, no extension loading: neither exists there.
# Left out besides: what the settings store never calls (UTF-16, tracing, progress callbacks,
# shared cache, JSON, declared types, deprecated calls, table and completion helpers, blob
# streams, the authorizer, deserializing, the option and schema-listing pragmas), which only the amalgamation's own code
# refers to.
step=$((step + 1))
say "[$step/${#SOURCES[@]}] sqlite3 ($(($(date +%s) - start)) s so far)"
mkdir -p "$work/sqlite3/_host"
run bash -c "cd '$work/sqlite3/_host' && ../configure --disable-tcl >/dev/null && make -j$jobs sqlite3.c"
run emcc -Oz -c "$work/sqlite3/_host/sqlite3.c" -o "$work/sqlite3/_host/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_PROGRESS_CALLBACK \
  -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED \
  -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_INCRBLOB \
  -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_INTROSPECTION_PRAGMAS
mkdir -p "$prefix/lib" "$prefix/include"
run emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/_host/sqlite3.o"
cp "$work/sqlite3/_host/sqlite3.h" "$work/sqlite3/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/sqlite3/_host/sqlite3.h" "$prefix/include/"

# Header-only libraries: Debian's installed copies, with their CMake configs.
mkdir -p "$prefix/share/cmake"
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"

