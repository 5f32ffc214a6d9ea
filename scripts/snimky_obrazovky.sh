#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: samples/starfield_rgb.fits
# stretched automatically, and samples/starfield_bayer_rggb.fits with the
# RGGB pattern chosen in the image's menu; the information panel with the
# loupe and its read-out, and with the checkerboard. Uses the build in
# $KVELDOR_BUILD.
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

# The same with the information panel open: the loupe (2) or the checkerboard (1).
for rezim in 1 2; do
  mkdir -p "$config/panel$rezim/kveldor"
  { cat "$config/kveldor/nastaveni.ini"; printf 'ukazinformace=1\nsirkainformaci=340\nzobrazeni=%s\n' "$rezim"; } \
    > "$config/panel$rezim/kveldor/nastaveni.ini"
done

export XDG_CONFIG_HOME="$config" KVELDOR_ROOT KVELDOR_BUILD docs config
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
snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-auto-stretch.png"
snimek "$KVELDOR_ROOT/samples/starfield_bayer_rggb.fits" "$docs/screenshot-bayer.png" vyber_rggb
# The loupe on a point of the image, the pointer in the loupe for its read-out.
lupa_s_hodnotou() {
  xdotool mousemove 520 330 click 1
  sleep 1
  xdotool mousemove 1010 560
}
XDG_CONFIG_HOME="$config/panel2" snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-loupe.png" \
  lupa_s_hodnotou
XDG_CONFIG_HOME="$config/panel1" snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-corners.png"
SNIMKY
echo "Screenshots in $docs"
