#!/usr/bin/env bash
# install_test.sh BUILD_DIR: builds the Debian package, checks its declared
# dependencies and files, unpacks it into a scratch root, and starts the
# installed program from its menu entry on the current display (a window
# manager is started here), then quits it with Ctrl+Q.
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/gavelry_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libwebkitgtk-6.0-4 libgtk-4-1 libbrotli1 libmicrohttpd12; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not declare $lib"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/gavelry usr/bin/gavelry-server usr/share/applications/com.norvane.gavelry.desktop \
            usr/share/icons/hicolor/32x32/apps/com.norvane.gavelry.png \
            usr/share/icons/hicolor/128x128/apps/com.norvane.gavelry.png \
            usr/share/icons/hicolor/256x256/apps/com.norvane.gavelry.png \
            usr/share/metainfo/com.norvane.gavelry.metainfo.xml \
            usr/share/man/man1/gavelry.1.gz usr/share/man/man1/gavelry-server.1.gz \
            usr/share/doc/gavelry/copyright usr/share/doc/gavelry/changelog.gz; do
  [[ -f "$root/$file" ]] || fail "$file is not installed"
done
# Store mode's private module, which the window loads for --data.
compgen -G "$root/usr/lib/*/gavelry/gavelry-store.so" >/dev/null || fail "the store module is not installed"
desktop-file-validate "$root/usr/share/applications/com.norvane.gavelry.desktop"
# The installed programs say the version the package has.
version=$(dpkg-deb -f "$deb" Version)
for program in gavelry gavelry-server; do
  said=$("$root/usr/bin/$program" --version)
  [[ "$said" == "$program $version" ]] || fail "$program --version says '$said', the package is $version"
done

# Start it the way a desktop menu does: from the entry, by its Exec line.
openbox >/dev/null 2>&1 & pids+=($!)
export PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share" XDG_DATA_HOME="$work/data"
gio launch "$root/usr/share/applications/com.norvane.gavelry.desktop"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Gavelry \| Vantory$' | head -n 1) ||
  fail "no window titled 'Gavelry | Vantory' appeared"
pid=$(xdotool getwindowpid "$window")
exe=$(readlink "/proc/$pid/exe")
[[ "$exe" == "$root/usr/bin/gavelry" ]] || fail "the window belongs to $exe, not the installed binary"
echo "window $window of the installed $exe (pid $pid)"
# The menu entry keeps the user's lots in the per-user store.
store="$XDG_DATA_HOME/gavelry/gavelry.db"
[[ -f "$store" ]] || fail "the menu entry did not open the per-user store $store"
[[ "$(stat -c %a "$store")" == 600 ]] || fail "$store is not private (mode $(stat -c %a "$store"))"

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || { echo "Ctrl+Q ended the installed program"; exit 0; }
  sleep 0.2
done
fail "the installed program did not end after Ctrl+Q"
