#!/bin/sh
# Builds the .deb from the build tree, unpacks it into a temporary root as dpkg would install
# it, and plays the level 2 walkthrough with the installed program on its installed assets.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/fivedoors_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 librsvg2-2 libpangocairo-1.0-0 libcairo2 fonts-dejavu-core \
         fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-loma-ttf; do
    case ", $depends," in *", $p"[\ ,]*) ;; *) fail "the package does not depend on $p (Depends: $depends)" ;; esac
done

dpkg -x "$deb" "$tmp/root"
for f in usr/bin/fivedoors usr/share/applications/com.example.FiveDoors.desktop \
         usr/share/metainfo/com.example.FiveDoors.metainfo.xml usr/share/icons/hicolor/scalable/apps/fivedoors.svg \
         usr/share/icons/hicolor/256x256/apps/fivedoors.png usr/share/fivedoors/assets/library/shell.json \
         usr/share/fivedoors/assets/config.json usr/share/fivedoors/assets/sound/bgSound.mp3; do
    [ -s "$tmp/root/$f" ] || fail "the package lacks $f"
done
grep -q '^Exec=fivedoors$' "$tmp/root/usr/share/applications/com.example.FiveDoors.desktop" || fail "desktop entry Exec"
grep -q '<launchable type="desktop-id">com.example.FiveDoors.desktop</launchable>' \
    "$tmp/root/usr/share/metainfo/com.example.FiveDoors.metainfo.xml" || fail "metainfo names no launchable"
if objdump -h "$tmp/root/usr/bin/fivedoors" | grep -q '\.debug_info'; then fail "the binary is not stripped"; fi

# Unpacked somewhere else, the tree still finds its own assets.
mv "$tmp/root/usr" "$tmp/moved"
game="$tmp/moved/bin/fivedoors"
"$game" --headless --ads none --store "$tmp/store" --script "$src/tests/walkthroughs/level2.txt" >"$tmp/run.log" 2>&1 ||
    { cat "$tmp/run.log"; fail "the installed game did not finish the level 2 walkthrough"; }
[ -s "$tmp/store/Keydra.json" ] || fail "the installed game saved no progress"

# And it plays on those assets, not on the source tree's: without its library it stops on an asset error.
mv "$tmp/moved/share/fivedoors/assets/library/shell.json" "$tmp/shell.json"
set +e
"$game" --headless --ads none --store "$tmp/store2" --script "$src/tests/walkthroughs/level2.txt" >"$tmp/run2.log" 2>&1
code=$?
set -e
[ "$code" = 2 ] || { cat "$tmp/run2.log"; fail "with the installed library removed the game exited $code, not 2"; }
echo "package test: $(basename "$deb") $(stat -c %s "$deb") bytes, installed game won level 2"
