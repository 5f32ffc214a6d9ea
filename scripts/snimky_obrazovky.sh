#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: samples/starfield_rgb.fits
# stretched automatically, also in a window at its default size,
# samples/starfield.fits as a fresh install first shows it and at 400 %,
# samples/starfield_bayer_rggb.fits with the RGGB pattern chosen in the
# image's menu, and the thumbnail grid of samples/ with each thumbnail
# stretched by its own levels; frame 17 of a SER video with its bar and the
# frame-rate bar open; the information panel with
# the loupe and its read-out, and with the checkerboard; the loupe's and the
# status bar's sky coordinates on a plate-solved XISF frame; a copy of the shared
# fixed-1890.fits with its header shown under the default and the custom colour
# scheme, the scheme dialog and the header-order dialog; the header editor
# with a changed, an added and a marked card beside a file it shows
# read-only; the median panel and the bulk move over a night's frames; a
# tile-compressed file with the header table of both HDUs; the culling
# table and the plot of a generated night with its bloated frames marked. Uses
# the build in $KVELDOR_BUILD.
source "$(dirname "$0")/common.sh"
kveldor_install_packages
# Only the viewer is needed here.
cmake -S "$KVELDOR_ROOT" -B "$KVELDOR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$KVELDOR_BUILD" --parallel --target kveldor
fits_1890="$KVELDOR_ROOT/../shared/data/fits/fixed-1890.fits"

docs="$KVELDOR_ROOT/docs"
mkdir -p "$docs"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/kveldor" "$config/data"
# The shared file is only read, but the viewer gets a copy all the same.
cp "$fits_1890" "$config/data/"
# A window at the screen's corner (1280 wide: the window with the information
# panel needs that), scaled to fit, levels stretched on load.
cat > "$config/kveldor/nastaveni.ini" <<'INI'
[okno]
shora=0
zleva=0
sirka=1280
vyska=760
[nastaveni]
pamatovat=3
proMinimum=1.0
proMaximum=99.9
skalovat=1
jazyk=ENG
ukazinformace=0
barevne_schema=0
INI

# The same with the information panel open: the loupe (2) or the checkerboard (1).
for rezim in 1 2; do
  mkdir -p "$config/panel$rezim/kveldor"
  { sed 's/^ukazinformace=.*/ukazinformace=1/' "$config/kveldor/nastaveni.ini"
    printf 'sirkainformaci=340\nzobrazeni=%s\n' "$rezim"; } > "$config/panel$rezim/kveldor/nastaveni.ini"
done

# No saved bounds: the window at its default size, for the status bar.
mkdir -p "$config/vychozi/kveldor"
grep -v '^\[okno\]\|^shora=\|^zleva=\|^sirka=\|^vyska=' "$config/kveldor/nastaveni.ini" \
  > "$config/vychozi/kveldor/nastaveni.ini"

export XDG_CONFIG_HOME="$config" KVELDOR_ROOT KVELDOR_BUILD docs config
xvfb-run -a -s "-screen 0 1280x760x24" bash -s <<'SNIMKY'
set -euo pipefail
snimek() { # FILE OUT.png [xdotool steps after the window is up]
  local soubor="$1" vystup="$2"; shift 2
  "$KVELDOR_BUILD/src/kveldor" "$soubor" &
  local pid=$!
  sleep 4
  [ $# -gt 0 ] && "$@"
  sleep 2
  import -window root ${OREZ:+-crop "$OREZ" +repage} "$vystup"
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
# A double click on the header table opens the editor: a card added,
# EXPTIME changed, BSCALE marked; the pointer rests on the read-only file.
uprav_hlavicku() {
  xdotool mousemove 1040 300 click --repeat 2 --delay 80 1
  sleep 3
  xdotool mousemove 414 61 click 1
  sleep 2
  xdotool type --delay 30 "OBSERVER"
  xdotool key Tab
  xdotool type --delay 30 "'Kveldor'"
  xdotool key Return
  sleep 1
  xdotool mousemove 740 351 click 1
  xdotool key F2 ctrl+a
  xdotool type --delay 30 "300.0 / seconds"
  xdotool key Return
  sleep 1
  xdotool mousemove 520 291 click 1
  xdotool key Delete
  xdotool mousemove 240 114
}
snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-auto-stretch.png"
# A fresh install (no settings file): the first frame stretched automatically,
# the window at its default place and size.
mkdir -p "$config/prvni"
XDG_CONFIG_HOME="$config/prvni" OREZ=1000x650+100+100 \
  snimek "$KVELDOR_ROOT/samples/starfield.fits" "$docs/screenshot-first-view.png"
# Zoom 400 %: a click gives the view the keyboard, then five steps of + from
# 100 % around the view's centre.
priblizeni_400() {
  xdotool mousemove 780 380 click 1
  sleep 1
  xdotool key equal equal equal equal equal
}
mkdir -p "$config/priblizeni/kveldor"
sed 's/^skalovat=.*/skalovat=0/' "$config/kveldor/nastaveni.ini" > "$config/priblizeni/kveldor/nastaveni.ini"
XDG_CONFIG_HOME="$config/priblizeni" snimek "$KVELDOR_ROOT/samples/starfield.fits" "$docs/screenshot-zoom-400.png" \
  priblizeni_400
snimek "$KVELDOR_ROOT/samples/starfield.fits" "$docs/screenshot-thumbnails.png" nahledy
snimek "$KVELDOR_ROOT/samples/starfield_bayer_rggb.fits" "$docs/screenshot-bayer.png" vyber_rggb
# The default size puts the window at (100, 100), 1000 x 650: cropped to it.
XDG_CONFIG_HOME="$config/vychozi" OREZ=1000x650+100+100 \
  snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-default-size.png"
# A SER video: the next-frame button 16 times, then the frame-rate button
# opens its bar above the SER bar.
ser_snimek_17() {
  for _ in $(seq 16); do xdotool mousemove 385 716 click 1; sleep 0.1; done
  xdotool mousemove 502 716 click 1
}
mkdir -p "$config/video"
/usr/bin/python3 "$KVELDOR_ROOT/scripts/video_planety.py" "$config/video/jupiter.ser"
snimek "$config/video/jupiter.ser" "$docs/screenshot-ser.png" ser_snimek_17
# The loupe on a point of the image, the pointer in the loupe for its read-out.
lupa_s_hodnotou() {
  xdotool mousemove 520 330 click 1
  sleep 1
  xdotool mousemove 1010 560
}
XDG_CONFIG_HOME="$config/panel2" snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-loupe.png" \
  lupa_s_hodnotou
XDG_CONFIG_HOME="$config/panel1" snimek "$KVELDOR_ROOT/samples/starfield_rgb.fits" "$docs/screenshot-corners.png"
# A plate-solved XISF frame: the loupe's read-out with right ascension and
# declination, the panel with the pixel scale, field and position angle.
mkdir -p "$config/wcs"
cp "$KVELDOR_ROOT/../shared/data/xisf/gray_u16_zstd_shuffle.xisf" "$config/wcs/m42.xisf"
XDG_CONFIG_HOME="$config/panel2" snimek "$config/wcs/m42.xisf" "$docs/screenshot-coordinates.png" lupa_s_hodnotou
# The pointer resting on a star of the image: the status bar's sky panel.
na_hvezde() {
  xdotool mousemove 520 330 click 1
  sleep 1
  xdotool mousemove 545 358
}
XDG_CONFIG_HOME="$config/panel2" snimek "$config/wcs/m42.xisf" "$docs/screenshot-coordinates-status.png" na_hvezde
# The header panel shown, under the scheme given (0 default, 1 custom).
nastav() { # INFORMACE SCHEMA
  sed -i "s/^ukazinformace=.*/ukazinformace=$1/; s/^barevne_schema=.*/barevne_schema=$2/" \
    "$config/kveldor/nastaveni.ini"
}
fits="$config/data/fixed-1890.fits"
nastav 1 0
snimek "$fits" "$docs/screenshot-scheme-default.png"
nastav 1 1
snimek "$fits" "$docs/screenshot-scheme-custom.png"
nastav 1 0
# The gear at the right of the top bar, "Color schemes", "Edit custom scheme":
# its preview shows the custom colours over a window in the default ones.
uprav_schema() {
  xdotool mousemove 929 12 click 1
  sleep 1
  xdotool key Down Down Down Right
  sleep 1
  xdotool key Down Down Return
}
snimek "$fits" "$docs/screenshot-scheme-dialog.png" uprav_schema
# "Custom sort order" below the header table.
razeni() {
  xdotool mousemove 1000 714 click 1
}
snimek "$fits" "$docs/screenshot-header-order.png" razeni
nastav 0 0
editor="$(mktemp -d)"
cp "$KVELDOR_ROOT/samples/starfield.fits" "$editor/m43.fits"
cp "$KVELDOR_ROOT/samples/fixed-1890.fits" "$editor/m42.fits"
# A file with no primary image (NAXIS = 0): read-only in the editor.
printf '%-2880s' "$(printf '%-80s%-80s%-80s%-80s' "SIMPLE  =                    T" \
  "BITPIX  =                    8" "NAXIS   =                    0" "END")" > "$editor/mozaika.fits"
# The last picture: the settings now show the header table.
printf '[okno]\nshora=0\nzleva=0\nsirka=1280\nvyska=760\n[nastaveni]\nskalovat=1\nukazinformace=1\njazyk=ENG\n' \
  > "$XDG_CONFIG_HOME/kveldor/nastaveni.ini"
snimek "$editor/m43.fits" "$docs/screenshot-editor.png" uprav_hlavicku
rm -rf "$editor"
# A night's frames with their sky levels (thin cloud in the third, dawn in the
# fifth): the median panel after its button, then the bulk move at 5 % with
# the first frame as the reference, from the image's menu.
noc="$(mktemp -d)"
python3 - "$noc" <<'NOC'
import sys
import numpy as np
from astropy.io import fits
rng = np.random.default_rng(7)
y, x = np.mgrid[0:480, 0:640]
nebe = 3000 * np.exp(-((x - 330) ** 2 / 9000.0 + (y - 250) ** 2 / 5000.0))
for _ in range(120):
    cx, cy, jas = rng.uniform(0, 640), rng.uniform(0, 480), rng.uniform(2000, 20000)
    nebe += jas * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / 6.0)
for i, obloha in enumerate([1000, 1015, 1600, 990, 3200, 1008], start=1):
    data = np.clip(obloha + nebe + rng.normal(0, 25, nebe.shape), 0, 65535)
    fits.PrimaryHDU(data.astype(np.uint16)).writeto(f"{sys.argv[1]}/m42_{i:03d}.fits")
NOC
median() {
  xdotool mousemove 997 668 click 1
}
hromadne() {
  xdotool mousemove 600 380 click 3
  sleep 1
  xdotool key Down Down Down Down Down Down Down Down Down Return
  sleep 2
  xdotool key Return
  sleep 4
}
printf '[okno]\nshora=0\nzleva=0\nsirka=1280\nvyska=760\n[nastaveni]\npamatovat=3\nskalovat=1\njazyk=ENG\nukazinformace=1\nsirkainformaci=340\nzobrazeni=0\n' \
  > "$XDG_CONFIG_HOME/kveldor/nastaveni.ini"
snimek "$noc/m42_001.fits" "$docs/screenshot-median.png" median
snimek "$noc/m42_001.fits" "$docs/screenshot-bulk-move.png" hromadne
rm -rf "$noc"
# A RICE tile-compressed file as fpack writes it: the header table shows the
# primary cards, the separator row and the image's cards.
komprese="$(mktemp -d)"
fpack -r -O "$komprese/starfield.fits.fz" "$KVELDOR_ROOT/samples/starfield.fits"
snimek "$komprese/starfield.fits.fz" "$docs/screenshot-compressed.png"
rm -rf "$komprese"
SNIMKY
# The culling table on a generated night of 30 frames, in a taller window so
# that the table and the plot have room: the table from the image's menu (its
# last item), then the FWHM rule at its default 4.5 px marks the bloated
# frames; the shown frame is the bloated noc_008.
kultivace="$(mktemp -d)"
/usr/bin/python3 "$KVELDOR_ROOT/tests/scripts/hvezdne_snimky.py" noc "$kultivace/noc" --sirka 800 --vyska 560 --hvezd 120
rm "$kultivace/noc/pravda.json"
mkdir -p "$kultivace/kveldor"
printf '[okno]\nshora=0\nzleva=0\nsirka=1280\nvyska=1000\n[nastaveni]\npamatovat=3\nproMinimum=1.0\nproMaximum=99.9\nskalovat=1\njazyk=ENG\nukazinformace=0\n' \
  > "$kultivace/kveldor/nastaveni.ini"
export kultivace
XDG_CONFIG_HOME="$kultivace" XDG_CACHE_HOME="$kultivace/cache" xvfb-run -a -s "-screen 0 1280x1000x24" bash -s <<'TABULKA'
set -euo pipefail
"$KVELDOR_BUILD/src/kveldor" "$kultivace/noc/noc_008.fits" &
pid=$!
sleep 4
xdotool mousemove 700 380 click 3
sleep 1
xdotool key Up Return
sleep 12
xdotool mousemove 13 636 click 1
xdotool mousemove 640 300
sleep 2
import -window root "$docs/screenshot-culling.png"
kill "$pid"
wait "$pid" || true
TABULKA
rm -rf "$kultivace"
echo "Screenshots in $docs"
