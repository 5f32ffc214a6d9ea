# Shared by run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail

KVELDOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KVELDOR_BUILD="${KVELDOR_BUILD:-$KVELDOR_ROOT/build}"

# Debian 12 packages: compilers and build tools, Qt 6, LibRaw, libexif,
# libjpeg-turbo, libswscale, wcslib, libtiff, libpng, pugixml, lz4, zstd,
# GoogleTest, Google Benchmark, and the peers the tests compare against
# (astropy, numpy, ffmpeg, LibRaw's own tools, cfitsio, tifffile, Pillow,
# fitsverify, source-extractor and SEP for the frame metrics).
KVELDOR_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libraw-dev libraw20 libraw-bin
  libexif-dev libturbojpeg0-dev libpng-dev hyperfine
  libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-numpy python3-astropy python3-pil libvips-tools
  ffmpeg libcfitsio-dev libcfitsio-bin fitsverify libisal-dev zlib1g-dev
  xvfb xauth
  xdotool imagemagick
  locales python3-pil
  help2man desktop-file-utils appstream
  wcslib-dev libwcs7 wcslib-tools libtiff-dev libpugixml-dev liblz4-dev libzstd-dev python3-tifffile
  source-extractor python3-sep
)

# A comma-decimal locale for the tests of locale-independent output.
kveldor_make_locale() {
  locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8 || true
}

kveldor_install_missing_packages() {
  local missing=()
  for p in "${KVELDOR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

kveldor_install_packages() {
  kveldor_install_missing_packages
  kveldor_make_locale
}

kveldor_build() {
  cmake -S "$KVELDOR_ROOT" -B "$KVELDOR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$KVELDOR_BUILD" --parallel
}
