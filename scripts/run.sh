#!/usr/bin/env bash
# Installs what is missing, builds, and starts Gavelry's desktop window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/host/gavelry"
