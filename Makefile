# The two commands of the README. Everything else is CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test deps build release asan bench clean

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

# Build and run the whole suite, plain and under AddressSanitizer/UndefinedBehaviorSanitizer.
test: release asan
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Every benchmark program pinned to one core (BENCH_CPU), one JSON report in the build tree.
BENCH_CPU ?= 2
bench: release
	bench/run_all --build build/release --cpu $(BENCH_CPU)

clean:
	rm -rf build
