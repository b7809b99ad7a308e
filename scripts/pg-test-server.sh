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

free_port() {
  python3 - <<'EOF'
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
EOF
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/vq-pg.XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  port="${VQ_TEST_PG_PORT:-$(free_port)}"
  as_server_user "$BIN/initdb" -D "$dir/data" -U vq --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
  as_server_user "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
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
