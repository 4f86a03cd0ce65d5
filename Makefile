# Thin front door over CMake. `make` builds the plug-ins into build/octave/;
# `make demo` and `make test` first install whatever is missing.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OCTAVE ?= octave-cli --norc --no-history --quiet

.PHONY: all build deps test demo clean sanitize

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
	$(MAKE) sanitize

demo: deps
	$(MAKE) build
	$(OCTAVE) --path $(BUILD)/octave demo/rbfdemo.m

# The C++ tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test with a failure.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target rbf_tests rbf_tests_haswell
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest -L cpp --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
