#!/usr/bin/env bash
# Installs the web toolchain (Debian's emscripten, Chromium for the browser test) and builds the
# libraries the game links (SDL2, SDL2_ttf with freetype, SDL2_mixer, SDL2_image, abseil, fmt,
# SQLite) for WebAssembly from Debian's source packages, into a prefix outside the clone.
#
# The prefix is keyed by this script, the compiler and the source versions; a later run with the
# same key reuses it at once. Prints the prefix path on stdout as its last line; progress goes to
# stderr. PAIRPATH_WEB_CACHE picks the cache folder (default $XDG_CACHE_HOME/pairpath-web, else
# ~/.cache/pairpath-web).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

say() { echo "web-setup: $*" >&2; }

PACKAGES=(emscripten chromium dpkg-dev tcl python3-fonttools xz-utils gzip brotli nodejs npm
  nlohmann-json3-dev libcli11-dev cmake ninja-build)
# Node from another source may already provide npm; only ask apt for what is really missing.
missing=()
for p in "${PACKAGES[@]}"; do
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The installed node does not search Debian's module folder, which the compiler needs.
export NODE_PATH=/usr/share/nodejs

cache="${PAIRPATH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pairpath-web}"
mkdir -p "$cache"
jobs="${JOBS:-$(nproc)}"
if ((jobs > 8)); then jobs=8; fi

# Source packages come through a private apt set-up for the machine's own mirror, so the
# machine's sources list stays as it is.
apt_dir="$cache/apt"
mirror="$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
  head -1 | tr -d ' ' || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
cat >"$apt_dir/sources.list.new" <<EOF
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main
EOF
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
APT_OPTS=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")

# source package name, what it builds
SOURCES=(freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image abseil fmtlib sqlite3)

exec 9>"$cache/lock"
flock 9

if [ ! -f "$apt_dir/lists/.updated-$(date +%Y%m%d)" ]; then
  # A source list a day old is fine: the key pins versions anyway.
  say "reading the source package lists of $mirror $suite"
  apt-get "${APT_OPTS[@]}" update -qq >"$cache/apt-update.log" 2>&1 ||
    { cat "$cache/apt-update.log" >&2; exit 1; }
  rm -f "$apt_dir/lists/.updated-"*
  touch "$apt_dir/lists/.updated-$(date +%Y%m%d)"
fi

versions=()
for s in "${SOURCES[@]}"; do
  # The main suite's version: the security suite's sources need not be there.
  v="$(apt-cache "${APT_OPTS[@]}" showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
  [ -n "$v" ] || { say "no source package $s in $mirror $suite"; exit 1; }
  versions+=("$s=$v")
done

compiler="$(em++ --version 2>/dev/null | head -1)"
key="$( (printf '%s\n' "$compiler" "${versions[@]}"; cat "$0") | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  say "libraries ready in $prefix"
  echo "$prefix"
  exit 0
fi

say "building the libraries for WebAssembly into $prefix with $jobs jobs (once per machine)"
start=$(date +%s)
src_dir="$cache/src"
work="$cache/build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$src_dir" "$work" "$prefix"

for entry in "${versions[@]}"; do
  s="${entry%%=*}"
  v="${entry#*=}"
  if [ ! -f "$src_dir/$s-$v.done" ]; then
    say "fetching source package $s $v"
    (cd "$src_dir" && apt-get "${APT_OPTS[@]}" source --download-only -qq "$s=$v" >/dev/null 2>&1) ||
      { say "cannot fetch source package $s $v"; exit 1; }
    touch "$src_dir/$s-$v.done"
  fi
  dsc="$(ls "$src_dir/${s}_${v#*:}.dsc")"
  (cd "$work" && dpkg-source -x "$dsc" "$s" >/dev/null 2>&1) ||
    { say "cannot unpack $dsc"; exit 1; }
done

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
  run emcmake cmake -S "$work/$name" -B "$work/$name/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  run cmake --build "$work/$name/_build" -j "$jobs"
  run cmake --install "$work/$name/_build"
}

cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Threads off: the page runs on the browser's main thread without shared memory.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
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
cmake_lib abseil -DABSL_PROPAGATE_CXX_STD=ON -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF \
  -DABSL_BUILD_TESTING=OFF
cmake_lib fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF -DCMAKE_CXX_STANDARD=20

# SQLite's source package is the full tree: its amalgamation is made with the host's compiler and
# tclsh, then compiled for WebAssembly. No threads, no extension loading: neither exists there.
step=$((step + 1))
say "[$step/${#SOURCES[@]}] sqlite3 ($(($(date +%s) - start)) s so far)"
mkdir -p "$work/sqlite3/_host"
run bash -c "cd '$work/sqlite3/_host' && ../configure --disable-tcl >/dev/null && make -j$jobs sqlite3.c"
run emcc -O2 -c "$work/sqlite3/_host/sqlite3.c" -o "$work/sqlite3/_host/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
mkdir -p "$prefix/lib" "$prefix/include"
run emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/_host/sqlite3.o"
cp "$work/sqlite3/_host/sqlite3.h" "$work/sqlite3/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/sqlite3/_host/sqlite3.h" "$prefix/include/"

# Header-only libraries: Debian's installed copies, with their CMake configs.
mkdir -p "$prefix/share/cmake"
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"

rm -rf "$work"
touch "$prefix/.complete"
say "libraries built in $(($(date +%s) - start)) s"
echo "$prefix"
