# The two set-up commands: `make play` (build and start the game) and `make test` (build and run
# every test). Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DKV_WERROR=ON
endif
# A new build folder uses Ninja when it is installed (it keeps every job busy where make leaves
# some idle); a folder already set up keeps the generator it was made with. Looked up when a
# command runs, so that the ninja-build just installed by `deps` counts.
ifeq ($(origin CMAKE_GENERATOR),undefined)
export CMAKE_GENERATOR = $(if $(shell command -v ninja 2>/dev/null),Ninja)
endif

.PHONY: play test test-sanitize soak bench fuzz kill-test deps configure build clean web web-test serve curve

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the game and its window module: the test suite is built by `make test`.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target kavro
	./$(BUILD)/kavro

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole test suite again, built with the address and undefined-behaviour sanitizers. Warnings
# are the plain build's business: built with the sanitizers, GCC warns of uninitialised values in
# the standard library that are not there. The window test under Xvfb runs in `make test` only:
# it photographs the window after a fixed wait, which the sanitized game does not draw within,
# and the system's graphics and D-Bus libraries keep allocations to the end of the process.
# The layer check is the plain build's too (the same sources link the same way either way).
test-sanitize: deps
	cmake -S . -B build-sanitize -DKV_SANITIZE=ON -DKV_LAYER_CHECK=OFF $(CMAKE_FLAGS) -DKV_WERROR=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -E '^XvfbWindow[.]'

# Monkeys of ever new seeds on every core, under the sanitizer build, for SOAK_SECONDS (default
# 1800): prints the simulated player-hours covered and every failure with its recording.
soak: deps
	cmake -S . -B build-sanitize -DKV_SANITIZE=ON -DKV_LAYER_CHECK=OFF $(CMAKE_FLAGS) -DKV_WERROR=OFF
	cmake --build build-sanitize -j $(JOBS)
	scripts/soak.sh build-sanitize/kavro

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

fuzz:
	@scripts/install-deps.sh --fuzz
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_TESTS=OFF -DKV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@# Each fuzzer runs FUZZ_SECONDS (default 60). New inputs go to a scratch corpus (the seeds in
	@# fuzz/corpus* stay as committed); a crash input is saved as build-fuzz/crash-*: copy it into the
	@# fuzzer's corpus folder once fixed, so the replay tests keep it.
	@set -e; for pair in scene_loader:corpus script_parser:corpus_script store_values:corpus_store; do \
	  name=$${pair%%:*}; seeds=fuzz/$${pair#*:}; mkdir -p build-fuzz/$$name-corpus; \
	  echo "== fuzz_$$name ($$seeds)"; \
	  ./build-fuzz/fuzz_$$name -max_total_time=$${FUZZ_SECONDS:-60} -artifact_prefix=build-fuzz/ build-fuzz/$$name-corpus $$seeds; \
	done

# The designer's report of the level curve: both model players on every level of every kitchen and
# on the career items, CURVE_SEEDS seeds (default 30), with and without purchases, on every core;
# writes docs/curve.md and its plots (docs/curve/) and prints which bounds of the curve hold.
CURVE_SEEDS ?= 30
curve: build
	@scripts/install-deps.sh --curve
	./$(BUILD)/kavro_curve --seeds $(CURVE_SEEDS) --jobs $(JOBS) --out docs/curve.md

# The long kill test: KILLS kills of the headless autoplayer on each of KILL_STORES stores at once.
kill-test: build
	KV_KILLS=$${KILLS:-1250} KV_KILL_STORES=$${KILL_STORES:-8} ./$(BUILD)/kavro_tests --gtest_filter='StoreKillTest.*'

# The game for a phone's browser (served from build-web/site/), its tests in Chromium on an
# emulated phone, and a server for it (PORT, default 8000, on every address of this machine).
web:
	@scripts/install-deps.sh --web
	BUILD=$(BUILD) JOBS=$(JOBS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/build-web.sh

serve: web
	node scripts/web-serve.mjs build-web/site --port $${PORT:-8000}

web-test: web
	rm -f build-web/web-budgets.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test --test-concurrency=1

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-web
