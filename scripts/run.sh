#!/usr/bin/env bash
# Installs what is missing, builds, and starts Gavelry's desktop window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# The user's lots live in ${XDG_DATA_HOME:-$HOME/.local/share}/gavelry/gavelry.db.
exec "$root/build/host/gavelry" --user-data
