#!/usr/bin/env bash
# Installs the web toolchain (Debian's emscripten, Chromium for the browser test) and builds the
# libraries the game links (SDL2, SDL2_ttf with freetype, SDL2_mixer, SDL2_image, fmt,
# SQLite) for WebAssembly from Debian's source packages, into a prefix outside the clone.
#
# The prefix is keyed by the build recipe (scripts/web-libraries.sh), the compiler and the source
# versions; a later run with the
# same key reuses it at once. Prints the prefix path on stdout as its last line; progress goes to
# stderr. PAIRPATH_WEB_CACHE picks the cache folder (default /var/cache/pairpath-web for root,
# else $XDG_CACHE_HOME/pairpath-web or ~/.cache/pairpath-web).
set -euo pipefail
cd "$(dirname "$0")/.."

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

if [ -n "${PAIRPATH_WEB_CACHE:-}" ]; then
  cache="$PAIRPATH_WEB_CACHE"
elif [ "$(id -u)" -eq 0 ]; then
  cache=/var/cache/pairpath-web
else
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/pairpath-web"
fi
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
SOURCES=(freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image fmtlib sqlite3)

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
key="$( (printf '%s\n' "$compiler" "${versions[@]}"; cat scripts/web-libraries.sh) | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  say "libraries ready in $prefix"
  echo "$prefix"
  exit 0
fi

say "building the libraries for WebAssembly into $prefix with $jobs jobs (once per machine)"
start=$(date +%s)
export WEB_SETUP_START="$start"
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

bash scripts/web-libraries.sh "$work" "$prefix" "$jobs"
rm -rf "$work"
touch "$prefix/.complete"
# Prefixes of earlier recipes or versions are of no further use.
for old in "$cache"/prefix-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
say "libraries built in $(($(date +%s) - start)) s"
echo "$prefix"
