#!/usr/bin/env bash
# Opens and saves every shipped map with the Tiled that Debian ships (1.8,
# headless on Qt's offscreen platform) in a copy of the resources, then plays
# the last level of every group from the copy with its stored solution: what a
# designer saves, the game plays. (Tiled 1.8 drops a map's class on saving; the
# maps name their root template in a map property as well.)
#   tiled-round-trip.sh KESTRUNE_PROGRAM RESOURCES_DIR
set -euo pipefail
program=$1
resources=$2
command -v tiled > /dev/null || { echo "tiled round trip: Debian's tiled is not installed (scripts/setup-deps)" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-tiled.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -a "$resources" "$scratch/resources"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch
count=0
for map in "$scratch"/resources/Levels/*/*.tmj; do
  tiled --export-map json "$map" "$map" 2> "$scratch/tiled.log" || { cat "$scratch/tiled.log" >&2; exit 1; }
  count=$((count + 1))
done
for group in "$scratch"/resources/Levels/*/; do
  last=$(ls "$group" | grep '\.tmj$' | sort | tail -1 || true)
  [ -n "$last" ] || continue
  KESTRUNE_RESOURCES="$scratch/resources" "$program" verify --level "$(basename "$group")/${last%.tmj}"
done
echo "tiled round trip: $count maps re-saved by $(tiled --version 2>/dev/null | head -1)"
