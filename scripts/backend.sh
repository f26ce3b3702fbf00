#!/usr/bin/env bash
# A local play-log backend on loopback: PostgreSQL, N Parse Server instances with the
# "StageClear" class, and HAProxy in front of them.
#   scripts/backend.sh start [DIR] [--instances N] [--rate-limit N]
#                                    starts them (DIR defaults to build/backend; N instances,
#                                    default 1; at most N sign-ups and N record writes a minute per
#                                    address, default 60) and prints the PAIRPATH_BACKEND_* settings that
#                                    point the game at the balancer
#   scripts/backend.sh stop [DIR]    stops all; the records stay in DIR until it is deleted
#   scripts/backend.sh env [DIR]     prints the settings again
#   scripts/backend.sh records [DIR] prints every record, one JSON line each
#   scripts/backend.sh sql [DIR] [-- PSQL-ARGS]
#                                    runs the SQL on stdin in the play log's database (psql)
#   scripts/backend.sh explain [DIR] shows how the database serves each query the client makes,
#                                    and fails when one of them has no index to use
#   scripts/backend.sh instance start|stop K [DIR]
#                                    starts or stops instance K alone (the balancer's health check
#                                    takes it out and puts it back)
# Fresh keys are made at the first start and kept in DIR (mode 600); the master key never leaves
# DIR and this script. Each instance's process id is in DIR/instances/K/pid. PostgreSQL will not
# run as root, so under root the servers run as `nobody`. The write limit per address is the
# balancer's; PAIRPATH_BACKEND_RATE_LIMIT sets it as --rate-limit does (60 unless set, for a
# phone game; load tests on loopback raise it). PAIRPATH_BACKEND_ALLOW_ORIGIN names the page
# origins a browser may call it from (the local page on port 8080 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
server_dir="$root/tests/backend"
command="${1:-}"
shift || true
instance_command=""
instance_number=""
if [ "$command" = instance ]; then
  instance_command="${1:-}"
  instance_number="${2:-}"
  shift 2 || true
fi
dir="$root/build/backend"
instances=1
rate_limit="${PAIRPATH_BACKEND_RATE_LIMIT:-60}"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  dir="$1"
  shift
fi
extra_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --)
      shift
      extra_args=("$@")
      break
      ;;
    --instances)
      instances="${2:-}"
      shift 2 || shift
      ;;
    --rate-limit)
      rate_limit="${2:-}"
      shift 2 || shift
      ;;
    *)
      echo "backend: unknown option $1" >&2
      exit 2
      ;;
  esac
done
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac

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

# Keys, the balancer's port and the shared configuration, made once per DIR. The balancer's
# address is the one clients use; each instance gets its own port and copy of the configuration.
make_config() {
  [ -f "$dir/parse-config.json" ] && return
  local pg_port balancer_port app_id client_key master_key db_password
  pg_port="$(free_port)"
  balancer_port="$(free_port)"
  app_id="pairpath-local"
  client_key="$(random_key)"
  master_key="$(random_key)"
  db_password="$(random_key)"
  (
    umask 077
    echo "$pg_port" >"$dir/pg.port"
    echo "$balancer_port" >"$dir/balancer.port"
    echo "$db_password" >"$dir/pg.password"
    cat >"$dir/parse-config.json" <<EOF
{
  "appId": "$app_id",
  "clientKey": "$client_key",
  "masterKey": "$master_key",
  "masterKeyIps": ["127.0.0.1", "::1"],
  "databaseURI": "postgres://pairpath:$db_password@127.0.0.1:$pg_port/pairpath",
  "host": "127.0.0.1",
  "port": $balancer_port,
  "mountPath": "/parse",
  "serverURL": "http://127.0.0.1:$balancer_port/parse",
  "logLevel": "warn"
}
EOF
    cat >"$dir/client.env" <<EOF
PAIRPATH_BACKEND_ENDPOINT=http://127.0.0.1:$balancer_port/parse
PAIRPATH_BACKEND_APP_ID=$app_id
PAIRPATH_BACKEND_CLIENT_KEY=$client_key
EOF
  )
}

# PostgreSQL's connection limit, and what each instance's pool may take of it: a few stay free
# for psql and the schema script.
max_connections=100
reserved_connections=10

check_counts() {
  [[ "$instances" =~ ^[1-9][0-9]?$ ]] || die "--instances takes a number from 1 to 99"
  [[ "$rate_limit" =~ ^[1-9][0-9]{0,6}$ ]] || die "--rate-limit takes a number of writes a minute"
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
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir/pg -c max_connections=$max_connections" \
    start >/dev/null || die "PostgreSQL did not start: see $dir/pg/server.log"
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

instance_dir() { echo "$dir/instances/$1"; }

# Instance K's configuration: the shared one with the play log's rules (server_config.mjs,
# cloud.js, taken afresh at every start) on its own port, with its share of the connections. A
# whole start picks the instances' ports anew (a port left free since the last run may have been
# taken meanwhile); an instance started again under a running balancer keeps the port it has there.
write_instance_config() {
  local k="$1" idir port pool
  idir="$(instance_dir "$k")"
  mkdir -p "$idir/logs"
  port="$(cat "$idir/port")"
  pool=$(((max_connections - reserved_connections) / instances))
  if ((pool > 20)); then pool=20; fi
  rm -f "$idir/config.json"
  node "$server_dir/server_config.mjs" "$dir/parse-config.json" "$idir/config.json" ||
    die "could not write the server configuration"
  (
    umask 077
    node -e 'const [file, port, pool, logs] = process.argv.slice(1);
             const c = require(file);
             c.port = Number(port);
             c.serverURL = `http://127.0.0.1:${port}/parse`;
             c.logsFolder = logs;
             const db = new URL(c.databaseURI);
             db.searchParams.set("max", pool);
             c.databaseURI = db.toString();
             console.log(JSON.stringify(c, null, 2));' \
      "$idir/config.json" "$port" "$pool" "$idir/logs" >"$idir/config.next"
    mv "$idir/config.next" "$idir/config.json"
  )
  if [ "$(id -u)" -eq 0 ]; then chown -R nobody: "$idir"; fi
}

instance_running() {
  local pid_file
  pid_file="$(instance_dir "$1")/pid"
  [ -f "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null
}

# Waits until the server at the URL answers its health check, or its process has gone.
wait_healthy() {
  local url="$1" pid_file="$2" log="$3" health
  for _ in $(seq 1 120); do
    if ! kill -0 "$(cat "$pid_file")" 2>/dev/null; then
      die "a server stopped at start: see $log"
    fi
    if health="$(node "$server_dir/health.mjs" "$url" 2>/dev/null)" && [ "$health" = ok ]; then
      return
    fi
    sleep 0.25
  done
  die "a server did not answer within 30 s: see $log"
}

# Starts instance K on the port in its folder and returns once it answers its health check.
start_instance() {
  local k="$1" idir
  idir="$(instance_dir "$k")"
  instance_running "$k" && return
  write_instance_config "$k"
  # The server writes its own pid, so that stop reaches it and not a wrapper. The configuration
  # holds the keys, so the server reads it as a file, never from its arguments.
  rm -f "$idir/pid"
  as_server_user nohup sh -c 'echo $$ >"$1/pid"; exec node "$2" "$3"' sh \
    "$idir" "$server_dir/node_modules/parse-server/bin/parse-server" "$idir/config.json" \
    >"$idir/parse.out" 2>&1 </dev/null &
  for _ in $(seq 1 50); do
    [ -s "$idir/pid" ] && break
    sleep 0.1
  done
  [ -s "$idir/pid" ] || die "Parse Server instance $k did not start: see $idir/parse.out"
  wait_healthy "http://127.0.0.1:$(cat "$idir/port")/parse" "$idir/pid" "$idir/parse.out"
}

stop_pid_file() {
  local pid_file="$1" pid
  [ -f "$pid_file" ] || return 0
  pid="$(cat "$pid_file")"
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$pid_file"
}

# HAProxy in front of the instances: round robin, health checks that take a dead instance out
# within about a second, and a request that failed on a dying instance retried on another, but
# only where doing it twice is harmless: a read; an update, since the client's updates set whole
# field values; or a create that carries a request id, which the server's idempotency check lets
# through once. Play-log writes are limited per address here, so the limit holds however many
# instances there are.
write_balancer_config() {
  local port k
  port="$(cat "$dir/balancer.port")"
  {
    cat <<EOF
global
  maxconn 4096
  stats socket $dir/balancer/admin.sock mode 600 level admin

defaults
  mode http
  timeout connect 1s
  timeout client 30s
  timeout server 8s
  timeout queue 5s
  retries 3
  option redispatch 1
  retry-on conn-failure empty-response response-timeout

# Requests a minute per address, one count for each kind of write.
backend sign_ups
  stick-table type ip size 200k expire 2m store http_req_rate(1m)
backend record_writes
  stick-table type ip size 200k expire 2m store http_req_rate(1m)
backend batches
  stick-table type ip size 200k expire 2m store http_req_rate(1m)

frontend play_log
  bind 127.0.0.1:$port
  acl users_path path /parse/users /parse/users/
  acl record_path path_beg /parse/classes/StageClear
  acl batch_path path_beg /parse/batch
  http-request track-sc0 src table sign_ups if METH_POST users_path
  http-request track-sc1 src table record_writes if METH_POST record_path || METH_PUT record_path
  http-request track-sc2 src table batches if METH_POST batch_path
  acl too_many sc_http_req_rate(0) gt $rate_limit
  acl too_many sc_http_req_rate(1) gt $rate_limit
  acl too_many sc_http_req_rate(2) gt $rate_limit
  http-request return status 429 content-type application/json string '{"code":155,"error":"Too many requests."}' if too_many
  # The servers take 4 KiB; a body far past that is refused here whole, before an instance reads
  # any of it (an instance refusing one part way through leaves the client without an answer).
  http-request return status 413 content-type application/json string '{"code":130,"error":"Request body too large."}' if { req.hdr_val(content-length) gt 16384 }
  default_backend parse_servers

backend parse_servers
  balance roundrobin
  option httpchk GET /parse/health
  http-check expect status 200
  http-request disable-l7-retry if !METH_GET !METH_PUT !{ req.hdr(X-Parse-Request-Id) -m found }
  default-server inter 500ms fastinter 250ms fall 2 rise 2
EOF
    for k in $(seq 1 "$instances"); do
      echo "  server instance$k 127.0.0.1:$(cat "$(instance_dir "$k")/port") check"
    done
  } >"$dir/balancer/haproxy.cfg"
  echo "$instances" >"$dir/balancer/instances"
}

start_balancer() {
  command -v haproxy >/dev/null || die "HAProxy is not installed (bash scripts/setup.sh installs it)"
  mkdir -p "$dir/balancer"
  chmod 700 "$dir/balancer"
  write_balancer_config
  if [ "$(id -u)" -eq 0 ]; then chown -R nobody: "$dir/balancer"; fi
  as_server_user haproxy -c -q -f "$dir/balancer/haproxy.cfg" ||
    die "the balancer's configuration is refused: see $dir/balancer/haproxy.cfg"
  rm -f "$dir/balancer/pid"
  as_server_user nohup sh -c 'echo $$ >"$1/pid"; exec haproxy -db -f "$1/haproxy.cfg"' sh \
    "$dir/balancer" >"$dir/balancer.out" 2>&1 </dev/null &
  for _ in $(seq 1 120); do
    [ -s "$dir/balancer/pid" ] && break
    sleep 0.05
  done
  [ -s "$dir/balancer/pid" ] || die "the balancer did not start: see $dir/balancer.out"
  wait_healthy "$(parse_url)" "$dir/balancer/pid" "$dir/balancer.out"
}

start_all() {
  local k
  mkdir -p "$dir/instances"
  if [ "$(id -u)" -eq 0 ]; then chown nobody: "$dir/instances"; fi
  # One after another: each instance brings the server's own tables and functions up to date as
  # it starts, and two doing that at once make one of them fail.
  for k in $(seq 1 "$instances"); do
    mkdir -p "$(instance_dir "$k")"
    free_port >"$(instance_dir "$k")/port"
    start_instance "$k"
  done
  start_balancer
  node "$server_dir/create_schema.mjs" "$dir/parse-config.json" ||
    die "could not create the StageClear class"
  node "$server_dir/create_indexes.mjs" "$dir/parse-config.json" ||
    die "could not create the play log's indexes"
}

stop_all() {
  local pid_file
  stop_pid_file "$dir/balancer/pid"
  for pid_file in "$dir"/instances/*/pid; do
    [ -e "$pid_file" ] && stop_pid_file "$pid_file"
  done
  if [ -f "$dir/pg/data/postmaster.pid" ]; then
    as_server_user "$(pg_bin)/pg_ctl" -D "$dir/pg/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      true
  fi
}

run_sql() {
  local port
  port="$(cat "$dir/pg.port")"
  as_server_user env PGPASSFILE="$dir/pg/pgpass" "$(pg_bin)/psql" -h 127.0.0.1 -p "$port" \
    -U pairpath -d pairpath -v ON_ERROR_STOP=1 -X -q "$@"
}

# The client's queries as Parse Server writes them: the login by anonymous id, the session and
# user behind a token, the user's roles, the record by "UserId" for its owner, and the update.
# With sequential scans switched off the planner still scans a table only when no index fits.
explain_queries() {
  local query plan failed=0
  local queries=(
    "SELECT * FROM \"_User\" WHERE (\"authData\"->'anonymous'->>'id' = 'x'::text) LIMIT 2"
    "SELECT * FROM \"_Session\" WHERE \"sessionToken\" = 'r:x' LIMIT 1"
    "SELECT * FROM \"_User\" WHERE \"objectId\" = 'x'"
    "SELECT \"owningId\" FROM \"_Join:users:_Role\" WHERE \"relatedId\" IN ('x')"
    "SELECT * FROM \"StageClear\" WHERE \"UserId\" = '0000abcd' AND (\"_rperm\" IS NULL OR \"_rperm\" && ARRAY['*','x']) ORDER BY \"createdAt\" ASC LIMIT 1"
    "UPDATE \"StageClear\" SET \"Stage\" = 'MC0' WHERE \"objectId\" = 'x' AND (\"_wperm\" IS NULL OR \"_wperm\" && ARRAY['*','x']) RETURNING *"
  )
  for query in "${queries[@]}"; do
    plan="$(run_sql -At -c "SET enable_seqscan = off" -c "EXPLAIN $query")" ||
      die "EXPLAIN failed for: $query"
    echo "$query"
    echo "$plan" | sed 's/^/    /'
    if grep -q 'Seq Scan' <<<"$plan"; then
      echo "    ^ no index serves this query" >&2
      failed=1
    fi
  done
  return "$failed"
}

case "$command" in
  start)
    check_node
    check_counts
    install_server
    mkdir -p "$dir"
    chmod 755 "$dir"
    make_config
    if [ -f "$dir/balancer/pid" ] && kill -0 "$(cat "$dir/balancer/pid")" 2>/dev/null; then
      die "already running (scripts/backend.sh stop $dir first)"
    fi
    start_postgres
    start_all
    echo "backend: $instances instance(s) running behind the balancer; point the game at it with:" >&2
    sed 's/^/export /' "$dir/client.env"
    ;;
  stop)
    stop_all
    ;;
  instance)
    [ -f "$dir/balancer/instances" ] || die "no backend running in $dir"
    instances="$(cat "$dir/balancer/instances")"
    if ! [[ "$instance_number" =~ ^[1-9][0-9]?$ ]] || ((instance_number > instances)); then
      die "instance takes a number from 1 to $instances"
    fi
    case "$instance_command" in
      start) start_instance "$instance_number" ;;
      stop) stop_pid_file "$(instance_dir "$instance_number")/pid" ;;
      *) die "usage: scripts/backend.sh instance start|stop K [DIR]" ;;
    esac
    ;;
  sql)
    [ -f "$dir/pg.port" ] || die "no backend in $dir"
    run_sql "${extra_args[@]}"
    ;;
  explain)
    [ -f "$dir/pg.port" ] || die "no backend in $dir"
    explain_queries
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
    die "usage: scripts/backend.sh start [DIR] [--instances N] [--rate-limit N] | stop|env|records|sql|explain [DIR] | instance start|stop K [DIR]"
    ;;
esac
