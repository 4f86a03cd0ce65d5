# Thin front door over CMake. `make` builds the plug-ins into build/octave/;
# `make demo` and `make test` first install whatever is missing.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OCTAVE ?= octave-cli --norc --no-history --quiet
# The kernel's exp: platform (libm) or correctly_rounded (the library's own),
# e.g. `make test RBF_EXP=correctly_rounded BUILD=build-cr`.
RBF_EXP ?= platform

.PHONY: all build plugins configure deps test test-platforms demo bench bench-paths bench-compare bench-result bench-result-octave9 bench-result-run bench-peers bench-cluster clean package install sanitize fuzz fuzz-build fuzz-smoke memcheck soak exp-long

all: build

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The plug-ins and their help files only (no test targets), for the demo.
plugins: configure
	cmake --build $(BUILD) -j $(JOBS) --target octave_plugins

configure:
	@command -v mkoctfile >/dev/null || { echo "mkoctfile not found: run 'make deps' (Debian: octave octave-dev)"; exit 1; }
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP=$(RBF_EXP)

deps:
	@bash scripts/install-deps.sh

# The sanitizer and fuzz smoke runs first, so that ctest's summary of the
# main suite is the last thing printed.
test: deps
	$(MAKE) sanitize
	$(MAKE) fuzz-smoke
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The C++ suites cross-built for Linux aarch64 (run under qemu) and Windows
# x86-64 (MinGW-w64, run under wine, with the plug-ins linked as DLLs).
PLATFORMS_BUILD ?= build-platforms
test-platforms:
	RBF_EXP=$(RBF_EXP) JOBS=$(JOBS) bash scripts/test-platforms.sh $(PLATFORMS_BUILD)

# The correctly rounded exp against MPFR on EXP_LONG_COUNT random arguments
# and every reduction interval's ends, JOBS threads (minutes; not in `make test`).
EXP_LONG_COUNT ?= 1000000000
exp-long: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP=$(RBF_EXP)
	cmake --build $(BUILD) -j $(JOBS) --target rbf_exp_long
	$(BUILD)/tests/exp/rbf_exp_long $(EXP_LONG_COUNT) $(JOBS)

# The demo's plot needs gnuplot; without it the demo runs and skips the plot.
demo: deps
	$(MAKE) plugins
	@bash scripts/install-deps.sh gnuplot-nox || echo "demo: gnuplot-nox not installed; no plot"
	RBFDEMO_PNG=$(BUILD)/rbfdemo.png $(OCTAVE) --path $(BUILD)/octave --path demo demo/rbfdemo.m

# The Octave package $(BUILD)/rbfkernels-<version>.tar.gz, for pkg install.
package: build
	cmake --build $(BUILD) --target octave_package

# The plug-ins and help files into $(PREFIX)/share/rbfkernels/octave
# (PREFIX defaults to CMake's, /usr/local; DESTDIR stages the install).
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Benchmarks: Google Benchmark for the kernel paths and the batch of points,
# the cost of the interrupt checks (chunked against whole calls), then the
# plug-ins against the vectorised Octave idioms and Ctrl-C's latency in
# Octave. Not part of `make test`.
bench: deps
	@bash scripts/install-deps.sh libbenchmark-dev
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP=$(RBF_EXP) -DRBF_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/rbf_bench
	$(BUILD)/bench/rbf_points_bench
	$(BUILD)/bench/rbf_gram_bench
	$(BUILD)/bench/rbf_interrupt_bench
	$(BUILD)/bench/rbf_fp_environment_bench
	$(BUILD)/bench/rbf_exp_cost_bench
	$(BUILD)/bench/rbf_exp_speed_bench
	$(BUILD)/bench/rbf_lanes_bench
	$(BUILD)/bench/rbf_pairs_bench
	$(MAKE) bench-paths
	$(MAKE) bench-result
	$(MAKE) bench-peers
	$(OCTAVE) --path $(BUILD)/octave bench/octave_bench.m
	MALLOC_MMAP_THRESHOLD_=65536 $(OCTAVE) --path $(BUILD)/octave bench/octave_bench.m
	$(OCTAVE) --path $(BUILD)/octave bench/octave_scale_out.m
	$(OCTAVE) --path $(BUILD)/octave bench/octave_local_workers.m
	$(OCTAVE) --path $(BUILD)/octave --path tests/octave bench/octave_interrupt_latency.m
	$(MAKE) bench-cluster

# Every lane path this CPU runs (the faster ones' features withheld through
# GLIBC_TUNABLES; the portable lanes from an RBF_PORTABLE_ONLY build), both
# exps, against the plain loop, interleaved, in one table; fails on any bit
# that differs from the plain loop's. BENCH_ROUNDS runs of each.
PATHS_BUILD ?= $(BUILD)-paths
BENCH_ROUNDS ?= 3
bench-paths:
	bash scripts/bench-paths.sh "$(CURDIR)" "$(PATHS_BUILD)" $(JOBS)
	/usr/bin/python3 bench/paths_table.py "$(PATHS_BUILD)" --rounds $(BENCH_ROUNDS)

# The same bench of commit BASE beside the working tree's, interleaved:
# each path's ratio then and now and their quotient (doc/performance.md).
# BASE reaches the script through the environment, never a command line.
COMPARE_BUILD ?= $(BUILD)-compare
bench-compare: export RBF_COMPARE_BASE = $(BASE)
bench-compare:
	bash scripts/bench-compare.sh "$(COMPARE_BUILD)" $(JOBS) $(BENCH_ROUNDS)

# Kernel matrices against the host's cost of a result: zeros(n), a test-only
# plug-in that makes the result and writes nothing (bench/result_only_mex.cpp),
# and rbfgram of both exp builds, in one Octave session (doc/rbfgram.md).
RESULT_BUILD ?= $(BUILD)-result
bench-result: deps
	$(MAKE) bench-result-run

# The same in Octave 9, in the Debian 13 root (scripts/in-debian13.sh; root
# only): the plug-ins built there, under /root/work.
bench-result-octave9:
	JOBS=$(JOBS) bash scripts/in-debian13.sh make -C /src --no-print-directory bench-result-run \
	  BUILD=/root/work/build RESULT_BUILD=/root/work/result JOBS=$(JOBS) RBF_RESULT_ROUNDS="$(RBF_RESULT_ROUNDS)"

bench-result-run:
	$(MAKE) plugins
	$(MAKE) plugins RBF_EXP=correctly_rounded BUILD="$(BUILD)-cr"
	mkdir -p "$(RESULT_BUILD)"
	cp "$(BUILD)/octave/rbfgram.mex" "$(RESULT_BUILD)/rbfgram_platform.mex"
	cp "$(BUILD)-cr/octave/rbfgram.mex" "$(RESULT_BUILD)/rbfgram_correctly_rounded.mex"
	cp bench/result_only_mex.cpp gateways/result_pages.h "$(RESULT_BUILD)/"
	cd "$(RESULT_BUILD)" && mkoctfile --mex -o result_only.mex result_only_mex.cpp
	RBF_RESULT_DIR="$(abspath $(RESULT_BUILD))" $(OCTAVE) --path "$(abspath $(RESULT_BUILD))" bench/octave_result_cost.m

# The plug-ins against SciPy, scikit-learn and NumPy (and this kernel's Python
# binding where it imports) on the same data, one thread each, in Debian's
# Python: ratios and how many entries differ in bits (doc/performance.md).
PEERS_BUILD ?= $(BUILD)-peers
bench-peers: deps
	@bash scripts/install-deps.sh python3-numpy python3-scipy python3-sklearn
	$(MAKE) plugins
	cmake --build $(BUILD) -j $(JOBS) --target rbfkernels_python || echo "bench-peers: no Python binding built here; its rows are skipped"
	mkdir -p "$(PEERS_BUILD)"
	PYTHONPATH="$(abspath $(BUILD))/python" OCTAVE="$(OCTAVE)" /usr/bin/python3 bench/peers.py "$(abspath $(BUILD))/octave" "$(abspath $(PEERS_BUILD))"

# rbfcluster over 3 simulated machines against one call and bare
# netcellfun (root only: skipped, exit 77, elsewhere). RBF_BENCH_SHORT=1: the 1 s job only.
bench-cluster:
	tests/build/in_private_network.sh $(OCTAVE) --path $(abspath $(BUILD))/octave --path $(CURDIR)/tests/octave \
	  bench/octave_cluster_bench.m || [ $$? -eq 77 ]

# The C++ tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test with a failure.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_EXP=$(RBF_EXP) \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target cpp_suites
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest -L cpp --output-on-failure -j $(JOBS)

# One libFuzzer target per plug-in (the release's clang: 14 on Debian 12, 19 on
# Debian 13; -fsanitize=fuzzer,address,undefined).
# `make fuzz` runs each for FUZZ_SECONDS and prints libFuzzer's run counts;
# `make fuzz-smoke` (part of `make test`) runs a fixed 20000 inputs each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz-build:
	@bash scripts/install-deps.sh clang libclang-rt-dev
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh $(FUZZ_BUILD)

fuzz-smoke: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) --smoke

# Every Octave test once under valgrind memcheck, each as ctest runs it, JOBS
# at a time (slow: minutes, not part of `make test`); fails on a failing test
# or on any memcheck error that involves the plug-ins.
memcheck: deps
	@bash scripts/install-deps.sh valgrind
	$(MAKE) build
	MEMCHECK_JOBS=$(JOBS) bash scripts/memcheck.sh $(BUILD)

# A million calls in one Octave session, valid ones and refusals mixed:
# calls per second and resident memory at the start and end.
SOAK_CALLS ?= 1000000
soak: deps
	$(MAKE) build
	$(OCTAVE) --path $(BUILD)/octave --path bench --path tests/octave --eval "soak($(SOAK_CALLS))"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(PLATFORMS_BUILD) $(PATHS_BUILD) $(COMPARE_BUILD) $(RESULT_BUILD) $(PEERS_BUILD) $(BUILD)-cr
