#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that what
# lands there is exactly what the install rules promise, that the desktop
# entry and the AppStream metadata validate, and that an installed program
# writes its run log into the state folder, never beside itself.
# Usage: over_instalaci.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
sestaveni="$1"
ocekavane="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

DESTDIR="$tmp/koren" cmake --install "$sestaveni" --prefix /usr >/dev/null
(cd "$tmp/koren" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort) > "$tmp/seznam"
diff -u "$ocekavane" "$tmp/seznam"

desktop-file-validate "$tmp/koren/usr/share/applications/org.kveldor.Kveldor.desktop"
appstreamcli validate --no-net --explain "$tmp/koren/usr/share/metainfo/org.kveldor.Kveldor.metainfo.xml" >/dev/null
for stranka in kveldor kveldor-cli; do
  zcat "$tmp/koren/usr/share/man/man1/$stranka.1.gz" > "$tmp/$stranka.1"
  grep -q '^\.SH "\?\(EXIT STATUS\|KEYS\)' "$tmp/$stranka.1"
done

# Run from the staged tree, the programs know they are installed.
mkdir -p "$tmp/stav"
XDG_STATE_HOME="$tmp/stav" "$tmp/koren/usr/bin/kveldor-cli" info /nonexistent.fits >/dev/null || true
test -e "$tmp/stav/kveldor/kveldor-cli.log"
test ! -e "$tmp/koren/usr/bin/kveldor-cli.log"
"$tmp/koren/usr/bin/kveldor" --version | grep -q '^kveldor [0-9]'
"$tmp/koren/usr/bin/kveldor-cli" --version | grep -q '^kveldor-cli [0-9]'
echo "installed layout as expected"
