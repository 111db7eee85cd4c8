#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test against the throwaway PostgreSQL cluster: with_test_database.sh URL_FILE TEST [ARGS...]
# (postgres_cluster.sh start wrote URL_FILE).
set -euo pipefail
url_file=$1
shift
[ -s "$url_file" ] || { echo "with_test_database.sh: no PostgreSQL test cluster runs ($url_file missing)" >&2; exit 1; }
BRENU_TEST_DATABASE=$(cat "$url_file")
export BRENU_TEST_DATABASE
exec "$@"
