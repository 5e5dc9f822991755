# Set-up, build, run and test in one step each; see README.md.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
FUZZDIR  ?= build-fuzz
FUZZTIME ?= 60
FUZZJOBS ?= 2

.PHONY: all deps configure build run test bench fuzz screenshots install clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/src/sorivan

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: build
	cmake --build $(BUILD) --target benchmarks
	@for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -executable | sort); do \
		echo "== $$b"; "$$b" || exit 1; done

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORIVAN_FUZZ=ON
	cmake --build $(FUZZDIR) --target fuzz_import
	mkdir -p $(FUZZDIR)/corpus fuzz/artifacts
	@# One fuzzing process a core, sharing one corpus; each writes its log
	@# into the fuzz build folder, and the inputs run are added up at the end.
	cd $(FUZZDIR) && rm -f fuzz-*.log && status=0 && \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		fuzz/fuzz_import -jobs=$(FUZZJOBS) -workers=$(FUZZJOBS) -print_final_stats=1 \
		-max_total_time=$(FUZZTIME) -artifact_prefix=$(CURDIR)/fuzz/artifacts/ \
		corpus $(CURDIR)/fuzz/corpus || status=$$?; \
	if [ $$status -ne 0 ]; then tail -n 40 fuzz-*.log; fi; \
	awk '/stat::number_of_executed_units/ { n += $$2 } \
	     END { printf "fuzz: %d inputs in %d s over $(FUZZJOBS) processes, %d a second\n", \
	           n, $(FUZZTIME), n / $(FUZZTIME) }' fuzz-*.log; \
	exit $$status

screenshots: build
	cmake --build $(BUILD) --target screenshots

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZDIR)
