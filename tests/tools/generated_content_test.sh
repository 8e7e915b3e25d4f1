#!/usr/bin/env bash
# The committed scenes, templates, build list and main menu are generator output: run the
# generators on a copy of the tree and fail on any difference, so the JSON never drifts from
# the scripts that write it.
#   generated_content_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/tools" "$src/content" "$work/"
python3 "$work/tools/scenegen/make_scenes.py" >/dev/null
python3 "$work/tools/uigen/main_menu.py" >/dev/null
python3 "$work/tools/uigen/settings_screen.py" >/dev/null
if ! diff -r -q "$src/content" "$work/content" >"$work/diff.txt"; then
  echo "generated content differs from the committed content (run the generators and commit):"
  sed "s|$work/||g; s|$src/||g" "$work/diff.txt"
  diff -r -u "$src/content" "$work/content" | head -n 40 || true
  exit 1
fi
echo "generated content matches the committed content"
