#!/usr/bin/env bash
# Installs what is missing, builds Kveldor and runs every test through CTest.
source "$(dirname "$0")/scripts/common.sh"
kveldor_install_packages
kveldor_build -DKVELDOR_TESTS=ON
cd "$KVELDOR_BUILD"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
