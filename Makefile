# Set-up, build, run and test in one step each; see README.md.
#
# `make run` and `make test` share $(BUILD). A fresh folder made by `make run`
# builds only the program, with warnings as warnings; `make test` turns on the
# tests and -Werror once, and the folder keeps both from then on (`make run`
# never turns them off again), so going back and forth rebuilds nothing.
# The package and the sanitizer build have folders of their own.
BUILD    ?= build
SANITIZE ?= build-sanitize
PACKAGE  ?= build-package
TYPE     ?= RelWithDebInfo
FUZZDIR  ?= build-fuzz
FUZZTIME ?= 60
CLANG_FORMAT ?= clang-format
FUZZJOBS ?= 2

CACHE = $(BUILD)/CMakeCache.txt
DEV   = -DSORIVAN_TESTS=ON -DSORIVAN_WERROR=ON
# Qt keeps a few objects until the process ends; see the file for each line.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build dev-configure run test test-sanitize package bench fuzz screenshots install \
	format format-check clean

all: build

deps:
	@scripts/install-deps test

$(CACHE):
	@scripts/install-deps run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DSORIVAN_TESTS=OFF

build: $(CACHE)
	@scripts/install-deps run
	cmake --build $(BUILD) --target sorivan

# Started by itself rather than through Ninja, which would call the program's
# end by a signal a failed build. With no display to open the window on, one
# line says what to do before anything is installed or built, and make ends
# there with no error line of its own.
PROGRAM = $(BUILD)/src/app/sorivan
NO_DISPLAY := $(strip $(if $(filter run,$(MAKECMDGOALS)),\
	$(shell scripts/run-program --check $(PROGRAM) >/dev/null 2>&1 || echo yes)))
ifeq ($(NO_DISPLAY),yes)
run:
	@scripts/run-program --check $(PROGRAM) || true
else
run: build
	@scripts/run-program $(PROGRAM)
endif

# Configures $(BUILD) for development unless it already is.
dev-configure:
	@scripts/install-deps test
	@grep -qs '^SORIVAN_TESTS:BOOL=ON' $(CACHE) && grep -qs '^SORIVAN_WERROR:BOOL=ON' $(CACHE) \
		|| cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(DEV)

test: dev-configure
	cmake --build $(BUILD)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

# Every test built with AddressSanitizer and UBSan, in its own folder.
test-sanitize:
	@scripts/install-deps test
	@[ -f $(SANITIZE)/CMakeCache.txt ] || cmake -S . -B $(SANITIZE) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV) -DSORIVAN_BENCH=OFF -DSORIVAN_SANITIZE=ON
	cmake --build $(SANITIZE)
	cd $(SANITIZE) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure

package:
	@scripts/install-deps package
	scripts/build-package . $(PACKAGE) $(BUILD)

bench: dev-configure
	@scripts/install-deps bench
	cmake --build $(BUILD) --target benchmarks
	@for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -executable | sort); do \
		echo "== $$b"; "$$b" || exit 1; done

fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DSORIVAN_FUZZ=ON -DSORIVAN_WERROR=ON
	cmake --build $(FUZZDIR) --target fuzz_import
	mkdir -p $(FUZZDIR)/corpus fuzz/artifacts
	@# One fuzzing process a core, sharing one corpus; each writes its log
	@# into the fuzz build folder, and the inputs run are added up at the end.
	@# A 16 MB quarantine still holds every block an input frees until long
	@# after it, so a use after free is caught as before, without walking
	@# 256 MB of fresh pages. 4096 bytes reach line 1999 even in UTF-16, and
	@# an input past the last line the import reads costs more for nothing.
	cd $(FUZZDIR) && rm -f fuzz-*.log && status=0 && \
	ASAN_OPTIONS=quarantine_size_mb=16 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		fuzz/fuzz_import -jobs=$(FUZZJOBS) -workers=$(FUZZJOBS) -print_final_stats=1 -max_len=4096 \
		-dict=$(CURDIR)/fuzz/import.dict \
		-max_total_time=$(FUZZTIME) -artifact_prefix=$(CURDIR)/fuzz/artifacts/ \
		corpus $(CURDIR)/fuzz/corpus || status=$$?; \
	if [ $$status -ne 0 ]; then tail -n 40 fuzz-*.log; fi; \
	awk '/stat::number_of_executed_units/ { n += $$2 } \
	     END { printf "fuzz: %d inputs in %d s over $(FUZZJOBS) processes, %d a second\n", \
	           n, $(FUZZTIME), n / $(FUZZTIME) }' fuzz-*.log; \
	exit $$status

screenshots: dev-configure
	cmake --build $(BUILD) --target screenshots

install: build
	cmake --build $(BUILD) --target sorivan docs
	cmake --install $(BUILD)

# The tracked C++ files, formatted with the repository's .clang-format.
CXX_FILES = git ls-files -z -- '*.cpp' '*.h'
format:
	@scripts/install-deps format
	$(CXX_FILES) | xargs -0 $(CLANG_FORMAT) -i

format-check:
	@scripts/install-deps format
	$(CXX_FILES) | xargs -0 $(CLANG_FORMAT) --dry-run -Werror

clean:
	rm -rf $(BUILD) $(SANITIZE) $(PACKAGE) $(FUZZDIR)
