# The targets of the README: run, test, install, package, web, sanitize, bench.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test build deps configure sanitize bench stress clean format install package web bench-web

# Set-up for the goals asked for, and only what they need (scripts/install-deps --list GOAL).
DEPS_GOALS := $(filter run build install package test sanitize web bench bench-web stress format,$(MAKECMDGOALS))
deps:
	@scripts/install-deps $(or $(DEPS_GOALS),run)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Playing needs the game alone, not the tests, tools and package files.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target fivedoors
	./$(BUILD)/fivedoors --windowed

test: build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The stripped game, its assets, desktop entry, icons and metainfo under PREFIX (DESTDIR is
# honoured for staging).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A .deb of the same tree, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFIVEDOORS_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The monkey player and the fuzz targets under the sanitizers, for a few minutes (clang's
# libFuzzer; the build lives in build-stress).
stress: deps
	@JOBS=$(JOBS) scripts/stress

# The game as a web site in build-web/site/ (emscripten; serve it with any static server).
WEB_BUILD ?= build-web
web: build
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DFD_HOST_TOOLS=$(abspath $(BUILD)) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The cost of every screen and scene, start-up, walkthroughs, memory and sizes; the figures
# also go to $(BUILD)/bench.json so that two runs can be compared.
bench: build
	./$(BUILD)/fivedoors --bench --bench-json $(BUILD)/bench.json

# The web build's figures in headless Chromium: download size, first frame, redraw, idle CPU, and
# at pixel ratios 1 and 3 the frames of an animated scene and of a walkthrough played by touches
# (also in $(WEB_BUILD)/bench-web.json).
bench-web: web
	/usr/bin/python3 tests/web/web_bench.py $(WEB_BUILD)/site --build $(BUILD) --json $(WEB_BUILD)/bench-web.json

format: deps
	@find platform localisation shell engine levels app tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-stress $(WEB_BUILD)
