#!/usr/bin/env bash
# Writes the page's play-log settings, PAGE_DIR/backend.json, from the PAIRPATH_BACKEND_*
# variables that are set (an empty one switches the backend off, as natively); with none set the
# file is "{}" and the build's own settings hold. The page reads it before the game starts, so
# another backend needs no rebuild. The client key in it is no secret: it ships in every page.
#   scripts/web-backend-settings.sh PAGE_DIR
set -euo pipefail
page="${1:?usage: scripts/web-backend-settings.sh PAGE_DIR}"
[ -d "$page" ] || { echo "web-backend-settings: no folder $page" >&2; exit 2; }
node -e '
  const settings = {};
  for (const name of ["PAIRPATH_BACKEND_ENDPOINT", "PAIRPATH_BACKEND_APP_ID", "PAIRPATH_BACKEND_CLIENT_KEY"]) {
    if (name in process.env) settings[name] = process.env[name];
  }
  process.stdout.write(JSON.stringify(settings) + "\n");
' >"$page/backend.json.new"
mv "$page/backend.json.new" "$page/backend.json"
if grep -q ENDPOINT "$page/backend.json"; then
  echo "web: the page logs to ${PAIRPATH_BACKEND_ENDPOINT:-nowhere (endpoint empty)}" >&2
fi
