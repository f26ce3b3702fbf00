#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine only:
#   scripts/web.sh [--port N]    (port 8080 unless given; 0 picks a free one)
# The PAIRPATH_BACKEND_* variables set here point the page's play log at a backend, as natively.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
while (($#)); do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port="$2"
      shift 2
      ;;
    --port=*)
      port="${1#--port=}"
      shift
      ;;
    -h | --help)
      echo "usage: scripts/web.sh [--port N]"
      exit 0
      ;;
    *)
      echo "web.sh: unknown argument $1 (usage: scripts/web.sh [--port N])" >&2
      exit 2
      ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port > 65535)); then
  echo "web.sh: --port takes a number from 0 to 65535" >&2
  exit 2
fi
bash scripts/web-build.sh
bash scripts/web-backend-settings.sh build/web/page
exec node web/serve.js build/web/page --port "$port"
