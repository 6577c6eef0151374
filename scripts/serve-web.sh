#!/usr/bin/env bash
# Serves the web build (build-web/site/, made by scripts/web.sh) at http://127.0.0.1:8080/.
#   scripts/serve-web.sh [--host ADDRESS] [--port PORT]
# --host 0.0.0.0 lets a phone on the same network open http://<this machine's address>:8080/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/site/index.html ] || { echo "no site yet: run scripts/web.sh first" >&2; exit 1; }
exec node web/serve.js build-web/site "$@"
