# The two commands of the README. Everything else is CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
KILLS ?= 10000
FUZZ_SECONDS ?= 60
# The fuzz slice of `make test`: the fuzzers run side by side, so this is also its wall time.
FUZZ_CI_SECONDS ?= 15


.PHONY: web-ci play test deps build release asan bench clean reliability fuzz fuzz-build web web-deps web-test soak

deps:
	@scripts/install-deps

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# Start the game in a window; builds only the game and what it needs.
play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target stuntway
	build/release/app/stuntway $(ARGS)

# The libFuzzer programs (clang, their own tree build/fuzz).
fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Build and run the whole suite, plain and under AddressSanitizer/UndefinedBehaviorSanitizer,
# then a short slice of every fuzzer.
test: release asan fuzz-build
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	FUZZ_SEED=1 scripts/run-fuzzers $(FUZZ_CI_SECONDS)

# Every fuzzer for FUZZ_SECONDS (all at once); new inputs stay in build/fuzz/corpus.
fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ_SECONDS)

# The long kill storm on the save (the test run does a short one). KILLS=N to change it.
reliability: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target save_kill_storm
	build/release/tests/reliability/save_kill_storm --kills $(KILLS)

# The long soak under AddressSanitizer/UndefinedBehaviorSanitizer (the test run plays 15 levels):
# LEVELS levels ROUNDS times over in one process, at most SOAK_MINUTES minutes of wall time (0: no
# limit). ROUNDS=7 is over 10 hours of game time (about 90 minutes a round).
LEVELS ?= 60
ROUNDS ?= 1
SOAK_MINUTES ?= 0
SOAK_SEED ?= 1
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target soak
	build/asan/tests/reliability/soak --levels $(LEVELS) --rounds $(ROUNDS) --minutes $(SOAK_MINUTES) --seed $(SOAK_SEED)

# Every benchmark program pinned to one core (BENCH_CPU), one JSON report in the build tree.
BENCH_CPU ?= 2
bench: release
	bench/run_all --build build/release --cpu $(BENCH_CPU)

# The browser build (Emscripten, Debian's toolchain): build/web/ holds the page, its wasm module
# and the data file. The desktop tree generates the packed assets; libraries are built once
# into build/web-deps from Debian's source packages.
WEB_JOBS ?= 4
WEB_ENV = NODE_PATH=$$(scripts/web-env node-path)
WEB_CONFIG = -DCMAKE_BUILD_TYPE=Release -DSTUNTWAY_WERROR=ON -DSTUNTWAY_BUILD_BENCH=OFF
web-deps:
	@scripts/install-deps --web
	@JOBS=$(WEB_JOBS) scripts/build-web-deps

web: web-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target stuntway_assets stuntway_sounds
	$(WEB_ENV) emcmake cmake -S . -B build/web-tree $(WEB_CONFIG) -DSTUNTWAY_BUILD_TESTS=OFF >/dev/null
	$(WEB_ENV) cmake --build build/web-tree -j $(WEB_JOBS) --target stuntway
	@ls -l build/web

# The unit suites built with emcc and run under node, then the page in headless Chromium.
web-test: web
	$(WEB_ENV) emcmake cmake -S . -B build/web-test-tree $(WEB_CONFIG) -DSTUNTWAY_BUILD_TESTS=ON >/dev/null
	$(WEB_ENV) cmake --build build/web-test-tree -j $(WEB_JOBS)
	ctest --test-dir build/web-test-tree -j $(WEB_JOBS) --output-on-failure
	node --test tests/web/url_arguments_test.mjs
	node --experimental-websocket tests/web/browser_test.mjs

# The browser slice of the CI run (.ci/run): the page built from Debian's sources and played
# in headless Chromium (level 1 to a win, the gold kept over a reload), and the address check.
web-ci: web
	$(WEB_ENV) node --test tests/web/url_arguments_test.mjs
	$(WEB_ENV) timeout 900 node --experimental-websocket tests/web/browser_test.mjs

clean:
	rm -rf build
