#!/usr/bin/env bash
# Installs the game into a scratch prefix and plays a level from the installed
# copy, with nothing of the build or source tree to lean on; then checks the
# desktop entry and the AppStream metainfo it installed.
#   install-and-play.sh BUILD_DIR
set -euo pipefail
build=$1
# Outside the build folder: a program inside it may still use the source tree.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"

fail() { echo "install test: $*" >&2; exit 1; }

[ -x "$prefix/bin/kestrune" ] || fail "no program at $prefix/bin/kestrune"
[ -f "$prefix/share/kestrune/Levels/_LevelOrder.json" ] || fail "no resources in $prefix/share/kestrune"
[ -f "$prefix/share/kestrune/Fonts/OFL.txt" ] || fail "the fonts' licence is not installed"
for density in 1x 2x; do
  [ -f "$prefix/share/kestrune/Atlases/$density/Sprites/UI.atlas" ] || fail "no $density sprite atlases installed"
done
[ -f "$prefix/share/doc/kestrune/LICENSE" ] || fail "no LICENSE installed"
for size in 32 48 64 128 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.kestrune.Kestrune.png" ] || fail "no ${size}px icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/org.kestrune.Kestrune.svg" ] || fail "no scalable icon"

desktop-file-validate "$prefix/share/applications/org.kestrune.Kestrune.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kestrune.Kestrune.metainfo.xml"

# A copy of the installed tree in a fresh place: the program must find its
# resources from where it stands, not from where it was built.
moved=$scratch/moved
cp -a "$prefix" "$moved"
rm -rf "$prefix"
cd "$scratch"
out=$(env -u KESTRUNE_RESOURCES "$moved/bin/kestrune" play --level Graveyard/L01 --headless --shot 0 2>&1) ||
  fail "the installed program did not play: $out"
grep -q '^result: ' <<< "$out" || fail "no result from the installed program: $out"

# Without its resources it says where it looked, and fails.
rm -rf "$moved/share/kestrune"
if out=$(env -u KESTRUNE_RESOURCES "$moved/bin/kestrune" play --level Graveyard/L01 --headless --shot 0 2>&1); then
  fail "played with no resources installed: $out"
fi
grep -q "share/kestrune" <<< "$out" || fail "the error does not name the folders searched: $out"
echo "install test: installed, moved and played: ${out%%$'\n'*}"
