#!/usr/bin/env bash
# Installs what Gavelry needs on Debian 12, as root: the build tools and
# libraries, Node.js, and the web document's npm packages. With --test it also
# installs what the tests and benchmarks drive (Chromium, Xvfb, xdotool, ...).
# Only what is missing is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(build-essential cmake ninja-build pkg-config
          libbrotli-dev libssl-dev libpng-dev libmicrohttpd-dev libwebkitgtk-6.0-dev
          libgtest-dev libgmock-dev libbenchmark-dev libjson-glib-dev
          libexpected-dev nlohmann-json3-dev libsqlite3-dev libcsv-dev libpq-dev libvips-dev libdeflate-dev
          libzip-dev)  # libzip: the tests' reader of the exports' ZIP files
if [[ "${1:-}" == "--test" ]]; then
  packages+=(python3 chromium xvfb xauth xdotool imagemagick x11-utils openbox dbus-daemon
             libglib2.0-bin desktop-file-utils wrk sqlite3
             clang libclang-rt-14-dev tzdata brotli postgresql-15 postgresql-common libvips-tools
             libimage-exiftool-perl
             appstream lintian man-db groff-base)  # the package's metadata, manual pages and lintian check
fi

node_ok() {
  command -v node >/dev/null 2>&1 &&
    node -e 'const [a,b]=process.versions.node.split(".").map(Number);process.exit(a>20||(a===20&&b>=19)?0:1)'
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v npm >/dev/null 2>&1; then missing+=(nodejs npm); fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # With recommends: the web engine wants the Mesa drivers and the desktop portal
  # it recommends to render and run quietly under a bare X server.
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! node_ok; then
  echo "setup: the web build needs Node.js 20.19 or newer; found $(node --version 2>/dev/null || echo none)" >&2
  exit 1
fi

# npm ci only when the installed tree is older than the lock file.
web="$root/web"
if [[ ! -f "$web/node_modules/.package-lock.json" || "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
