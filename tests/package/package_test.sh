#!/bin/sh
# Builds the .deb from the build tree, checks it as Debian would (lintian, the manual page, the
# copyright file, the metainfo), unpacks it into a temporary root as dpkg would install it, and
# plays the level 2 walkthrough with the installed program on its installed assets.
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

# Debian's own checks: no error and no warning (the info tags it gives are printed).
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }
if grep -E '^[EW]: ' "$tmp/lintian.log"; then fail "lintian reports errors or warnings"; fi
echo "package test: lintian tags left: $(grep -E '^[IP]: ' "$tmp/lintian.log" | cut -d' ' -f3 | sort | uniq -c | tr -s ' \n' ' ')"

dpkg -x "$deb" "$tmp/root"
id=org.nightlampgames.fivedoors
for f in usr/games/fivedoors usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/fivedoors.svg usr/share/icons/hicolor/256x256/apps/fivedoors.png \
         usr/share/man/man6/fivedoors.6.gz usr/share/doc/fivedoors/copyright usr/share/doc/fivedoors/changelog.gz \
         usr/share/fivedoors/assets/library/shell.json usr/share/fivedoors/assets/config.json \
         usr/share/fivedoors/assets/sound/bgSound.mp3; do
    [ -s "$tmp/root/$f" ] || fail "the package lacks $f"
done
[ ! -e "$tmp/root/usr/bin" ] || fail "the package has a usr/bin: $(ls "$tmp/root/usr/bin")"
grep -qx 'Exec=/usr/games/fivedoors' "$tmp/root/usr/share/applications/$id.desktop" || fail "desktop entry Exec"
meta="$tmp/root/usr/share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$meta" && grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" ||
    fail "metainfo names another id or desktop entry"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$tmp/root/usr/games/fivedoors" --version)" = "fivedoors $version" ] || fail "the program is not version $version"
if objdump -h "$tmp/root/usr/games/fivedoors" | grep -q '\.debug_info'; then fail "the binary is not stripped"; fi

# The manual page is the help: every option the installed program offers is in it.
zcat "$tmp/root/usr/share/man/man6/fivedoors.6.gz" >"$tmp/fivedoors.6"
grep -q '^\.TH FIVEDOORS 6 ' "$tmp/fivedoors.6" && grep -qx 'fivedoors \\- .*' "$tmp/fivedoors.6" ||
    fail "the manual page has no title or NAME line"
options=$("$tmp/root/usr/games/fivedoors" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[ -n "$options" ] || fail "the help lists no options"
for o in $options; do
    grep -qF "\\fB$(echo "$o" | sed 's/-/\\-/g')\\fR" "$tmp/fivedoors.6" || fail "the manual page lacks $o"
done

# The copyright file in Debian's machine-readable form, with the text of each licence it names.
c="$tmp/root/usr/share/doc/fivedoors/copyright"
head -1 "$c" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
for l in $(sed -n 's/^License: //p' "$c" | sort -u); do
    [ "$(grep -c "^License: $l\$" "$c")" -ge 2 ] || fail "copyright names the licence $l without its text"
done
grep -q '^Files: \*$' "$c" || fail "copyright has no stanza for all files"

# AppStream's strict check, and a screenshot built for every picture the metainfo names.
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --strict --no-net "$meta" >"$tmp/appstream.log" 2>&1 ||
        { cat "$tmp/appstream.log"; fail "appstreamcli validate --strict"; }
fi
shots=$(sed -n 's|.*<image[^>]*>.*/screenshots/\([^<]*\)</image>.*|\1|p' "$meta")
[ -n "$shots" ] || fail "the metainfo shows no screenshots"
for s in $shots; do
    file "$build/screenshots/$s" | grep -q 'PNG image data, 1280 x 768' || fail "screenshot $s was not made"
done

# Unpacked somewhere else, the tree still finds its own assets.
mv "$tmp/root/usr" "$tmp/moved"
game="$tmp/moved/games/fivedoors"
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
