#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A throwaway PostgreSQL cluster for the server tests, on a free loopback port.
#   postgres_cluster.sh start STATE_DIR   initdb + start; writes STATE_DIR/url (a postgresql:// URL of
#                                         the maintenance database; tests create their own databases)
#   postgres_cluster.sh stop STATE_DIR    stops the cluster and removes its files
# PostgreSQL refuses to run as root, so as root the cluster belongs to the `postgres` user and lives
# in a temporary folder of its own. It listens on 127.0.0.1 only and trusts only local connections.
set -euo pipefail
command=${1:?start or stop}
state=${2:?state folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "postgres_cluster.sh: PostgreSQL server binaries not found (Debian package postgresql)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
    [ -f "$state/cluster" ] || return 0
    local cluster
    cluster=$(cat "$state/cluster")
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
    rm -f "$state/cluster" "$state/url"
}

case "$command" in
start)
    mkdir -p "$state"
    stop_cluster # a cluster left over by an interrupted run
    cluster=$(mktemp -d /tmp/brenu-pg-test.XXXXXX)
    echo "$cluster" > "$state/cluster"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$cluster"
    as_owner "$bin/initdb" -D "$cluster/data" -U postgres --auth=trust --no-sync -E UTF8 >"$cluster/initdb.log" 2>&1 ||
        { cat "$cluster/initdb.log" >&2; exit 1; }
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # Durability is of no use to a cluster thrown away after the run; speed is.
    as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $cluster -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }
    echo "postgresql://postgres@127.0.0.1:$port/postgres" > "$state/url"
    echo "PostgreSQL test cluster on 127.0.0.1:$port"
    ;;
stop)
    stop_cluster
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
