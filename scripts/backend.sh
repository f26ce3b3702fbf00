#!/usr/bin/env bash
# A local play-log backend on loopback: PostgreSQL and Parse Server with the "StageClear" class.
#   scripts/backend.sh start [DIR]   starts both (DIR defaults to build/backend) and prints the
#                                    PAIRPATH_BACKEND_* settings that point the game at it
#   scripts/backend.sh stop [DIR]    stops both; the records stay in DIR until it is deleted
#   scripts/backend.sh env [DIR]     prints the settings again
#   scripts/backend.sh records [DIR] prints every record, one JSON line each
# Fresh keys are made at the first start and kept in DIR (mode 600); the master key never leaves
# DIR and this script. PostgreSQL will not run as root, so under root both servers run as
# `nobody`. PAIRPATH_BACKEND_RATE_LIMIT sets the writes and sign-ups allowed per address and
# minute (60 unless set; see tests/backend/server_config.mjs); PAIRPATH_BACKEND_ALLOW_ORIGIN the
# page origins allowed to call it from a browser (the local page on port 8080 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
server_dir="$root/tests/backend"
command="${1:-}"
dir="${2:-$root/build/backend}"

die() {
  echo "backend: $*" >&2
  exit 1
}

# Runs a command as the unprivileged user the servers use.
as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

pg_bin() {
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  [ -n "$bin" ] || die "PostgreSQL is not installed (bash scripts/setup.sh installs it)"
  echo "$bin"
}

free_port() {
  node -e 'const s = require("net").createServer();
           s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

random_key() {
  head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n'
}

check_node() {
  command -v node >/dev/null || die "node is not installed"
  node -e 'const [a, b] = process.versions.node.split(".").map(Number);
           const ok = (a === 20 && b >= 19) || (a === 22 && b >= 13) || (a === 24 && b >= 11);
           process.exit(ok ? 0 : 1);' ||
    die "Parse Server 9 needs Node 20.19+, 22.13+ or 24.11+; found $(node --version)"
}

install_server() {
  # npm ci only when the lock file changed since the last install.
  local stamp="$server_dir/node_modules/.pairpath-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$stamp" "$server_dir/package-lock.json"; then
    (cd "$server_dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$server_dir/package-lock.json" "$stamp"
  fi
}

# Keys, ports and the configuration files, made once per DIR.
make_config() {
  [ -f "$dir/parse-config.json" ] && return
  local pg_port parse_port app_id client_key master_key db_password
  pg_port="$(free_port)"
  parse_port="$(free_port)"
  app_id="pairpath-local"
  client_key="$(random_key)"
  master_key="$(random_key)"
  db_password="$(random_key)"
  (
    umask 077
    echo "$pg_port" >"$dir/pg.port"
    echo "$db_password" >"$dir/pg.password"
    cat >"$dir/parse-config.json" <<EOF
{
  "appId": "$app_id",
  "clientKey": "$client_key",
  "masterKey": "$master_key",
  "masterKeyIps": ["127.0.0.1", "::1"],
  "databaseURI": "postgres://pairpath:$db_password@127.0.0.1:$pg_port/pairpath",
  "host": "127.0.0.1",
  "port": $parse_port,
  "mountPath": "/parse",
  "serverURL": "http://127.0.0.1:$parse_port/parse",
  "logsFolder": "$dir/parse-logs",
  "logLevel": "warn"
}
EOF
    cat >"$dir/client.env" <<EOF
PAIRPATH_BACKEND_ENDPOINT=http://127.0.0.1:$parse_port/parse
PAIRPATH_BACKEND_APP_ID=$app_id
PAIRPATH_BACKEND_CLIENT_KEY=$client_key
EOF
  )
}

start_postgres() {
  local bin port
  bin="$(pg_bin)"
  port="$(cat "$dir/pg.port")"
  mkdir -p "$dir/pg"
  chmod 700 "$dir/pg"
  if [ "$(id -u)" -eq 0 ]; then chown nobody: "$dir/pg"; fi
  as_server_user test -x "$dir/pg" || die "the server user cannot enter $dir; use a folder it can reach"
  if [ ! -f "$dir/pg/data/PG_VERSION" ]; then
    install -m 600 "$dir/pg.password" "$dir/pg/pwfile"
    if [ "$(id -u)" -eq 0 ]; then chown nobody: "$dir/pg/pwfile"; fi
    as_server_user "$bin/initdb" -D "$dir/pg/data" -U pairpath --pwfile="$dir/pg/pwfile" \
      --auth=scram-sha-256 -E UTF8 --locale=C >"$dir/pg/initdb.log" 2>&1 ||
      die "initdb failed: see $dir/pg/initdb.log"
    rm -f "$dir/pg/pwfile"
  fi
  as_server_user "$bin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir/pg" start \
    >/dev/null || die "PostgreSQL did not start: see $dir/pg/server.log"
  # The database Parse Server keeps its classes in.
  local pass="$dir/pg/pgpass"
  (umask 077 && echo "127.0.0.1:$port:*:pairpath:$(cat "$dir/pg.password")" >"$pass")
  if [ "$(id -u)" -eq 0 ]; then chown nobody: "$pass"; fi
  if ! as_server_user env PGPASSFILE="$pass" "$bin/psql" -h 127.0.0.1 -p "$port" -U pairpath \
    -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'pairpath'" | grep -q 1; then
    as_server_user env PGPASSFILE="$pass" "$bin/createdb" -h 127.0.0.1 -p "$port" -U pairpath \
      pairpath
  fi
}

parse_url() {
  node -e 'const c = require(process.argv[1]); console.log(c.serverURL);' "$dir/parse-config.json"
}

start_parse() {
  mkdir -p "$dir/parse-logs"
  if [ "$(id -u)" -eq 0 ]; then chown nobody: "$dir/parse-logs"; fi
  # The configuration holds the keys, so the server reads it as a file, never from its arguments.
  # The play log's rules (tests/backend/server_config.mjs, cloud.js) are added at every start.
  local conf="$dir/parse-run.json"
  rm -f "$conf"
  node "$server_dir/server_config.mjs" "$dir/parse-config.json" "$conf" ||
    die "could not write the server configuration"
  if [ "$(id -u)" -eq 0 ]; then chown nobody: "$conf"; fi
  # The server writes its own pid, so that stop reaches it and not a wrapper.
  rm -f "$dir/parse-logs/parse.pid"
  as_server_user nohup sh -c 'echo $$ >"$1/parse.pid"; exec node "$2" "$3"' sh \
    "$dir/parse-logs" "$server_dir/node_modules/parse-server/bin/parse-server" "$conf" \
    >"$dir/parse.out" 2>&1 </dev/null &
  for _ in $(seq 1 50); do
    [ -s "$dir/parse-logs/parse.pid" ] && break
    sleep 0.1
  done
  cp "$dir/parse-logs/parse.pid" "$dir/parse.pid"
  local url health
  url="$(parse_url)"
  for _ in $(seq 1 120); do
    if ! kill -0 "$(cat "$dir/parse.pid")" 2>/dev/null; then
      die "Parse Server stopped at start: see $dir/parse.out"
    fi
    if health="$(node "$server_dir/health.mjs" "$url" 2>/dev/null)" && [ "$health" = ok ]; then
      node "$server_dir/create_schema.mjs" "$dir/parse-config.json" ||
        die "could not create the StageClear class"
      return
    fi
    sleep 0.5
  done
  die "Parse Server did not answer within 60 s: see $dir/parse.out"
}

stop_all() {
  if [ -f "$dir/parse.pid" ]; then
    local pid
    pid="$(cat "$dir/parse.pid")"
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/parse.pid"
  fi
  if [ -f "$dir/pg/data/postmaster.pid" ]; then
    as_server_user "$(pg_bin)/pg_ctl" -D "$dir/pg/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      true
  fi
}

case "$command" in
  start)
    check_node
    install_server
    mkdir -p "$dir"
    chmod 755 "$dir"
    make_config
    if [ -f "$dir/parse.pid" ] && kill -0 "$(cat "$dir/parse.pid")" 2>/dev/null; then
      die "already running (scripts/backend.sh stop $dir first)"
    fi
    start_postgres
    start_parse
    echo "backend: running; point the game at it with:" >&2
    sed 's/^/export /' "$dir/client.env"
    ;;
  stop)
    stop_all
    ;;
  env)
    [ -f "$dir/client.env" ] || die "no backend in $dir"
    sed 's/^/export /' "$dir/client.env"
    ;;
  records)
    [ -f "$dir/parse-config.json" ] || die "no backend in $dir"
    node "$server_dir/list_records.mjs" "$dir/parse-config.json"
    ;;
  *)
    die "usage: scripts/backend.sh start|stop|env|records [DIR]"
    ;;
esac
