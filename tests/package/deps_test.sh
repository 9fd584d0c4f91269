#!/bin/sh
# What each make target asks scripts/install-deps for: playing gets the compiler, libraries and
# fonts and no test, web or fuzzing tool; the tests get all of those.
# Usage: deps_test.sh SOURCE_DIR
set -eu
src=$1
deps="$src/scripts/install-deps"
fail() { echo "deps test: $*" >&2; exit 1; }

list() { "$deps" --list "$@" | tr '\n' ' '; }
has() { case " $1 " in *" $2 "*) return 0 ;; esac; return 1; }

run=$(list run)
test=$(list test)
for p in build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev librsvg2-dev libpango1.0-dev \
         nlohmann-json3-dev fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-loma-ttf; do
    has "$run" "$p" || fail "make run does not ask for $p: $run"
done
tools="emscripten nodejs chromium python3 python3-pil fonttools python3-brotli libgtest-dev libgmock-dev
       libbenchmark-dev xvfb xdotool lintian appstream clang libclang-rt-14-dev"
for p in $tools libsdl2-image-dev; do
    ! has "$run" "$p" || fail "make run asks for $p: $run"
done
for p in $run $tools; do
    case $p in clang | libclang-rt-14-dev) continue ;; esac
    has "$test" "$p" || fail "make test does not ask for $p: $test"
done
for t in install bench; do [ "$(list $t)" = "$run" ] || fail "make $t asks for more than make run: $(list $t)"; done

# The others: each its own tools on top of the game's, nobody else's.
check() { # TARGET "PACKAGES IT NEEDS" "PACKAGES IT DOES NOT"
    l=$(list "$1")
    for p in $run $2; do has "$l" "$p" || fail "make $1 does not ask for $p: $l"; done
    for p in $3; do ! has "$l" "$p" || fail "make $1 asks for $p: $l"; done
}
check web "emscripten nodejs fonttools python3-brotli" "chromium libgtest-dev xvfb lintian clang"
check bench-web "emscripten chromium python3-pil" "libgtest-dev xvfb lintian clang"
check package "dpkg-dev file" "emscripten chromium libgtest-dev lintian clang"
check stress "clang libclang-rt-14-dev" "emscripten chromium lintian"
check sanitize "libgtest-dev xvfb lintian appstream chromium" "emscripten clang"

# Several targets at once: each package once; an unknown target is refused.
both=$(list run stress)
[ "$(echo "$both" | tr ' ' '\n' | grep -c '^cmake$')" = 1 ] || fail "run and stress list cmake twice: $both"
if "$deps" --list frobnicate >/dev/null 2>&1; then fail "an unknown target was taken"; fi

# The Makefile asks for its goals' packages, and make run for nothing more.
for goal in run test web package stress; do
    make -n -C "$src" BUILD=/nonexistent "$goal" 2>/dev/null | grep -qx "scripts/install-deps $goal" ||
        fail "make $goal does not run scripts/install-deps $goal"
done

# Every name is a package Debian has (when this machine's package lists are there to say).
if apt-cache show cmake >/dev/null 2>&1; then
    err=$(apt-get -s -qq install $(list test stress format) 2>&1 >/dev/null) || fail "apt cannot install the lists: $err"
fi
echo "deps test: make run asks for $(echo $run | wc -w) packages, make test for $(echo $test | wc -w)"
