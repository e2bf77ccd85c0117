# The two commands of the README. Everything else is CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
KILLS ?= 10000


.PHONY: play test deps build release asan clean reliability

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

# The long kill storm on the save (the test run does a short one). KILLS=N to change it.
reliability: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target save_kill_storm
	build/release/tests/reliability/save_kill_storm --kills $(KILLS)

clean:
	rm -rf build
