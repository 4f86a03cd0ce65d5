# Thin front door over CMake. `make` builds the plug-ins into build/octave/;
# `make demo` and `make test` first install whatever is missing.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OCTAVE ?= octave-cli --norc --no-history --quiet

.PHONY: all build deps test demo bench clean package install

all: build

build:
	@command -v mkoctfile >/dev/null || { echo "mkoctfile not found: run 'make deps' (Debian: octave liboctave-dev)"; exit 1; }
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

test: deps
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The demo's plot needs gnuplot; without it the demo runs and skips the plot.
demo: deps
	$(MAKE) build
	@bash scripts/install-deps.sh gnuplot-nox || echo "demo: gnuplot-nox not installed; no plot"
	RBFDEMO_PNG=$(BUILD)/rbfdemo.png $(OCTAVE) --path $(BUILD)/octave --path demo demo/rbfdemo.m

# The Octave package $(BUILD)/rbfkernels-<version>.tar.gz, for pkg install.
package: build
	cmake --build $(BUILD) --target octave_package

# The plug-ins and help files into $(PREFIX)/share/rbfkernels/octave
# (PREFIX defaults to CMake's, /usr/local; DESTDIR stages the install).
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Benchmarks: Google Benchmark for the kernel paths, then the plug-ins
# against the vectorised Octave idioms. Not part of `make test`.
bench: deps
	@bash scripts/install-deps.sh libbenchmark-dev
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRBF_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/rbf_bench
	$(OCTAVE) --path $(BUILD)/octave bench/octave_bench.m
	MALLOC_MMAP_THRESHOLD_=65536 $(OCTAVE) --path $(BUILD)/octave bench/octave_bench.m

clean:
	rm -rf $(BUILD)
