# The two commands everyone uses: `make run` and `make test`. Both install the
# Debian packages the build needs first (scripts/setup-deps).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test bench sanitize-build sanitize fuzz format package clean

all: build

deps:
	@scripts/setup-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kestrune $(ARGS)

# The ordinary build's tests, then the sanitizer build's (see `sanitize`).
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize

# A Debian package of the installed game, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

# Every test again, built by clang under the address and undefined-behaviour
# sanitizers; the same build carries libFuzzer's coverage, so it also makes the
# fuzz targets, and a short smoke run of each is among its tests.
SANITIZE_BUILD = $(BUILD)-sanitize
sanitize-build: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize: sanitize-build
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Long runs of the fuzz targets: the smoke runs first seed each corpus
# ($(SANITIZE_BUILD)/tests/fuzz_corpus_<target>) from the shipped files, then each
# target runs FUZZ_SECONDS; FUZZ_ARGS adds libFuzzer flags (FUZZ_ARGS="-jobs=3 -workers=3").
FUZZ_SECONDS ?= 600
FUZZ_ARGS ?=
FUZZ_TARGETS = FuzzTemplateLoader FuzzTiledMap FuzzCsvReader FuzzLocalization FuzzSaveReader
fuzz: sanitize-build
	ctest --test-dir $(SANITIZE_BUILD) -R _smoke --output-on-failure
	@cd $(SANITIZE_BUILD)/tests && export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 && \
	for t in $(FUZZ_TARGETS); do \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		leaks=0; [ $$t = FuzzSaveReader ] && leaks=1; \
		ASAN_OPTIONS=detect_leaks=$$leaks fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
			-rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 $(FUZZ_ARGS) \
			fuzz_corpus_$$t || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
