#!/usr/bin/env bash
# Installs what is missing, builds Kveldor and runs it on FILE or FOLDER
# (the bundled samples/ without one).
source "$(dirname "$0")/scripts/common.sh"
kveldor_install_packages
kveldor_build
target="${1:-$KVELDOR_ROOT/samples}"

if [ -x "$KVELDOR_BUILD/src/kveldor" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$KVELDOR_BUILD/src/kveldor" "$target"
fi

# No display: render the images to JPEG files instead.
out="$KVELDOR_BUILD/rendered"
mkdir -p "$out"
if [ -d "$target" ]; then files=("$target"/*); else files=("$target"); fi
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  if "$KVELDOR_BUILD/src/cli/kveldor-cli" render "$f" "$out/${name%.*}.jpg" --auto; then
    echo "rendered $f -> $out/${name%.*}.jpg"
  fi
done
echo "JPEG renderings are in $out"
