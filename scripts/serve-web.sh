#!/usr/bin/env bash
# Serves the web build (build-web/site/, made by scripts/web.sh) at http://127.0.0.1:8080/.
#   scripts/serve-web.sh [--host ADDRESS] [--port PORT]
# --host with an address a phone on the same network can reach serves the game there too (README).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/site/index.html ] || { echo "no site yet: run scripts/web.sh first" >&2; exit 1; }
exec node web/serve.js build-web/site "$@"
