#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: samples/starfield_rgb.fits
# stretched automatically, samples/starfield_bayer_rggb.fits with the
# RGGB pattern chosen in the image's menu, and the thumbnail grid of samples/
# with each thumbnail stretched by its own levels. Uses the build in $KVELDOR_BUILD.
source "$(dirname "$0")/common.sh"
kveldor_install_packages
kveldor_build

docs="$KVELDOR_ROOT/docs"
mkdir -p "$docs"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/kveldor"
# A window at the screen's corner, scaled to fit, levels stretched on load.
cat > "$config/kveldor/nastaveni.ini" <<'INI'
[okno]
shora=0
zleva=0
sirka=1200
vyska=760
[nastaveni]
pamatovat=3
proMinimum=1.0
proMaximum=99.9
skalovat=1
jazyk=ENG
INI

export XDG_CONFIG_HOME="$config" KVELDOR_ROOT KVELDOR_BUILD docs
xvfb-run -a -s "-screen 0 1200x760x24" bash -s <<'SNIMKY'
set -euo pipefail
snimek() { # FILE OUT.png [xdotool steps after the window is up]
  local soubor="$1" vystup="$2"; shift 2
  "$KVELDOR_BUILD/src/kveldor" "$soubor" &
  local pid=$!
  sleep 4
  [ $# -gt 0 ] && "$@"
  sleep 2
  import -window root "$vystup"
  kill "$pid"
  wait "$pid" || true
}
# Right-click in the image, down the menu to "Bayer", into it, one down: RGGB.
vyber_rggb() {
  xdotool mousemove 700 380 click 3
  sleep 1
  xdotool key Down Down Down Down Down Down Down Right Down Return
}
# "Thumbnails" at the left of the top bar, then "Individual histogram".
nahledy() {
  xdotool mousemove 322 12 click 1
  sleep 2
  xdotool mousemove 524 12 click 1
}
snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-auto-stretch.png"
snimek "$KVELDOR_ROOT/samples/starfield.fits" "$docs/screenshot-thumbnails.png" nahledy
snimek "$KVELDOR_ROOT/samples/starfield_bayer_rggb.fits" "$docs/screenshot-bayer.png" vyber_rggb
SNIMKY
echo "Screenshots in $docs"
