# Front door over CMake. Each target installs the Debian packages it needs first.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH?= build-bench
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS?=
PREFIX     ?= /usr/local
DESTDIR    ?=
# Each stage prints one line; its full output is kept here and shown when it fails.
LOGS       := $(BUILD)/logs

.PHONY: all deps build game run test install test-asan fuzz bench clean

all: build

deps:
	@scripts/stage deps $(LOGS)/deps.log scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	@scripts/stage configure $(LOGS)/configure.log \
	    cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# The game alone: the program and what it installs (assets, icon), none of the tests.
game: deps $(BUILD)/CMakeCache.txt
	@scripts/stage build $(LOGS)/build.log cmake --build $(BUILD) -j $(JOBS) --target tundra

build: deps $(BUILD)/CMakeCache.txt
	@scripts/stage build $(LOGS)/build.log cmake --build $(BUILD) -j $(JOBS)

run: game
	@echo "start     $(BUILD)/src/app/tundra $(ARGS)"
	@$(BUILD)/src/app/tundra $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# PREFIX/bin/tundra, its assets in PREFIX/share/tundra, a menu entry and an icon; all
# under DESTDIR when given (packaging). The program finds its assets beside itself.
install: game
	@scripts/stage install $(LOGS)/install.log env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@echo "installed $(DESTDIR)$(PREFIX)/bin/tundra"

test-asan:
	@scripts/install-deps --sanitizers
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DTUNDRA_SANITIZE=ON \
	    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs for FUZZ_SECONDS on its own copy of the seeds; whatever it finds
# is left in $(BUILD_FUZZ)/findings/<target>/.
fuzz:
	@scripts/install-deps --sanitizers
	@cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNDRA_FUZZ=ON -DTUNDRA_SANITIZE=ON \
	    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run $(BUILD_FUZZ) $(FUZZ_SECONDS)

bench: deps
	@cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DTUNDRA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	bench/run $(BUILD_BENCH)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ)
