#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a scratch root (as dpkg
# would install it, without needing root), and runs the installed game from there: it must
# find its own content and art, pass its content check and play a short scripted session.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb made"
# Read whole before matching: with pipefail, grep -q leaving early would fail the pipe.
info=$(dpkg-deb --info "$deb")
grep -q "Package: tormevik" <<<"$info" || fail "package is not named tormevik"
root="$work/root"
dpkg-deb -x "$deb" "$root"

exe="$root/usr/bin/tormevik"
share="$root/usr/share"
[ -x "$exe" ] || fail "no executable at usr/bin/tormevik"
[ -f "$share/tormevik/content/build.json" ] || fail "no content in usr/share/tormevik"
[ -f "$share/tormevik/art/textures/crosshair.png" ] || fail "no generated art in usr/share/tormevik"
[ -d "$share/tormevik/content/art" ] && fail "art recipes were packaged"
grep -q "^Exec=tormevik$" "$share/applications/tormevik.desktop" || fail "desktop entry"
for size in 16 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/tormevik.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  # PNG width lives at bytes 16..19 of the header.
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" -eq "$size" ] || fail "${size}px icon is $width px wide"
done

# The content check names the folder it read: it must be the installed one.
check=$("$exe" check-content 2>&1) || { echo "$check"; fail "check-content failed"; }
grep -q "^$share/tormevik/content: .* no errors" <<<"$check" ||
  { echo "$check"; fail "the installed game did not read its installed content"; }

cat >"$work/session.txt" <<'SCRIPT'
until object btnPlay 20
click btnPlay
wait 1
SCRIPT
"$exe" --headless --data-dir "$work/data" --script "$work/session.txt" \
  --report "$work/report.json" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the scripted session failed"; }
grep -q '"ok": *true' "$work/report.json" || { cat "$work/report.json"; fail "script not ok"; }
grep -q '"scene": *"GamePlay1"' "$work/report.json" || fail "not in the first mission scene"
[ -f "$work/data/settings.db" ] || fail "no saved progress in the data folder"
echo "install test: package $(basename "$deb") installs and runs"
