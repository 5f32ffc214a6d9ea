#!/usr/bin/env bash
# Checks the Debian package in a clean Debian 12 root made by debootstrap:
# apt installs it with every dependency, then kveldor-cli reads a sample FITS,
# kveldor prints its version, man finds the manual page, and after
# update-desktop-database xdg-mime names our desktop entry for FITS files.
# Needs root and Debian's package mirror; not part of ./test.sh.
# Usage: scripts/over_balicek_debian.sh [PACKAGE.deb]   (default: builds one with cpack)
set -euo pipefail

source "$(dirname "$0")/common.sh"
KVELDOR_PACKAGES+=(debootstrap lintian)
kveldor_install_packages

balik="${1:-}"
if [ -z "$balik" ]; then
  kveldor_build -DKVELDOR_TESTS=OFF
  (cd "$KVELDOR_BUILD" && cpack -G DEB >/dev/null)
  balik="$(ls -t "$KVELDOR_BUILD"/kveldor_*.deb | head -n 1)"
fi
balik="$(realpath "$balik")"

echo "== lintian $(basename "$balik")"
lintian --tag-display-limit 0 "$balik" || true

koren="$(mktemp -d)"
cleanup() {
  for m in proc dev/pts dev; do umount -l "$koren/$m" 2>/dev/null || true; done
  rm -rf "$koren"
}
trap cleanup EXIT

echo "== debootstrap bookworm"
debootstrap --variant=minbase bookworm "$koren" http://deb.debian.org/debian >/dev/null
mount -t proc proc "$koren/proc"
mount --bind /dev "$koren/dev"
mount --bind /dev/pts "$koren/dev/pts"
cp "$balik" "$koren/tmp/"
cp "$KVELDOR_ROOT/samples/"*.fit* "$koren/tmp/" 2>/dev/null || true
vzorek="$(cd "$koren/tmp" && ls *.fit* | head -n 1)"

v_koreni() { chroot "$koren" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install ./$(basename "$balik") (with man-db and xdg-utils to check the manual and the association)"
v_koreni apt-get update -q >/dev/null
v_koreni env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$balik")" man-db xdg-utils desktop-file-utils

echo "== kveldor-cli info /tmp/$vzorek"
v_koreni kveldor-cli info "/tmp/$vzorek" > "$koren/tmp/info.txt"
head -n 8 "$koren/tmp/info.txt"
echo "== kveldor --version"
v_koreni kveldor --version
echo "== man -w kveldor-cli"
v_koreni man -w kveldor-cli
echo "== update-desktop-database; xdg-mime query default image/fits"
v_koreni update-desktop-database /usr/share/applications
v_koreni xdg-mime query default image/fits
test "$(v_koreni xdg-mime query default image/fits)" = "org.kveldor.Kveldor.desktop"
echo "== the package installs and works in a clean Debian 12 root"
