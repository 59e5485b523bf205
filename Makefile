# The two commands everyone uses: `make run` and `make test`. Both install the
# Debian packages the build needs first (scripts/setup-deps).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test bench sanitize fuzz format package clean

all: build

deps:
	@scripts/setup-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kestrune $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A Debian package of the installed game, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

# Every test again under the address and undefined-behaviour sanitizers (slow; not part of CI).
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer
sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_BUILD_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	UBSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS)

# Long runs of the fuzz targets (clang builds them with the tests): the smoke runs first
# seed each corpus ($(BUILD)/tests/fuzz_corpus_<target>) from the shipped files, then each
# target runs FUZZ_SECONDS; FUZZ_ARGS adds libFuzzer flags (FUZZ_ARGS="-jobs=3 -workers=3").
FUZZ_SECONDS ?= 600
FUZZ_ARGS ?=
FUZZ_TARGETS = FuzzTemplateLoader FuzzTiledMap FuzzCsvReader FuzzLocalization
fuzz: build
	ctest --test-dir $(BUILD) -R _smoke --output-on-failure
	@cd $(BUILD)/tests && export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 && \
	for t in $(FUZZ_TARGETS); do \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		../fuzz-build/tests/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 $(FUZZ_ARGS) fuzz_corpus_$$t || exit 1; \
	done && \
	./fuzz_save_reader.bin -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_ARGS) fuzz_corpus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
