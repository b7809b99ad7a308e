#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks: a fresh
# cluster in a temporary folder, listening on the loopback address only.
#
#   eval "$(bash scripts/pg-test-server.sh start)"   # exports VQ_TEST_PG
#   bash scripts/pg-test-server.sh stop "$VQ_TEST_PG_DIR"
#
# The server refuses to run as root, so when started by root it runs as the
# "postgres" user the Debian package creates. VQ_TEST_PG holds the libpq
# connection string the tests use; tests that need a server skip without it.
set -euo pipefail

BIN="${PG_BIN:-/usr/lib/postgresql/15/bin}"

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A loopback port nothing answers on (bash alone: CI images may lack python).
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found" >&2
  return 1
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/vq-pg.XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  if ! as_server_user "$BIN/initdb" -D "$dir/data" -U vq --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    rm -rf "$dir"
    exit 1
  fi
  # fsync and synchronous_commit off: a throw-away server, fast and unsafe
  # on purpose. A shop's server keeps PostgreSQL's safe defaults (README).
  # A port taken between the choice and the start: another one.
  started=""
  for _ in 1 2 3 4 5; do
    port="${VQ_TEST_PG_PORT:-$(free_port)}"
    if as_server_user "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null; then
      started=1
      break
    fi
    [ -z "${VQ_TEST_PG_PORT:-}" ] || break
  done
  if [ -z "$started" ]; then
    cat "$dir/server.log" >&2 || true
    rm -rf "$dir"
    exit 1
  fi
  as_server_user "$BIN/createdb" -h 127.0.0.1 -p "$port" -U vq venquor
  echo "export VQ_TEST_PG='host=127.0.0.1 port=$port dbname=venquor user=vq'"
  echo "export VQ_TEST_PG_DIR='$dir'"
  echo "export VQ_TEST_PG_BIN='$BIN'"
  ;;
stop)
  dir="${2:-${VQ_TEST_PG_DIR:-}}"
  [ -n "$dir" ] && [ -d "$dir/data" ] || exit 0
  as_server_user "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start | stop [dir]" >&2
  exit 2
  ;;
esac
