# make        builds every program into build/bin/
# make test   builds and runs every test, then again built with sanitizers (and the 16-byte
#             compares only), and the unit tests once more without the wide compares (the
#             plain paths a 16-bit build takes)
# make bench  runs the benchmarks against the host's peers
# make install, make uninstall   the programs and their manual pages, under
#             $(DESTDIR)$(PREFIX) (PREFIX defaults to /usr/local)
# make package  a Debian package of the suite in build/
# make fuzz   fuzzes the command-line parsers with clang's libFuzzer (FUZZ_SECONDS)
# make windows       cross-compiles the programs for Windows into build-windows/bin/
# make test-windows  runs the end-to-end tests on those programs under Wine
# make dos           builds the DOS programs (PRYM.COM, ...) into build-dos/bin/ and
#                    the DOS test tools into build-dos/tools/
# make test-dos      installs what is missing, builds, runs the DOS tests in DOSBox
# make dos-zip       the DOS programs and their READ.ME in build-dos/DOSBATCH.ZIP
# make bench-dos     times the DOS filters and PRYM's start in DOSBox at a 386SX's speed,
#                    with each program's size and the memory it needs
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all test bench bench-dos install uninstall package fuzz windows test-windows dos test-dos dos-zip clean

all:
	cmake -S . -B build -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

test: all
	cd build && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-sanitize -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DNO_AVX2=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-plain -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DPLAIN_PATHS=ON >/dev/null
	cmake --build build-plain --target unit_tests -j $(JOBS)
	build-plain/tests/unit_tests

bench: all
	cmake --build build --target benchmarks -j $(JOBS)
	build/bench/benchmarks build/bin

install: all
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall:
	cmake -DDESTDIR="$(DESTDIR)" -DPREFIX="$(PREFIX)" -P cmake/uninstall.cmake

package: all
	cd build && cpack

FUZZ_SECONDS ?= 120

fuzz:
	cmake -S . -B build-fuzz -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DSANITIZE=ON -DFUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
	cmake --build build-fuzz --target toolkit_fuzzer -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/toolkit_fuzzer -max_len=260 -max_total_time=$(FUZZ_SECONDS) -timeout=5 -artifact_prefix=build-fuzz/ \
	  build-fuzz/corpus tests/fuzz-corpus

windows:
	cmake -S . -B build-windows -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
	cmake --build build-windows -j $(JOBS)

test-windows:
	tools/install-windows-deps
	$(MAKE) all windows
	tools/test-windows

dos:
	cmake -S . -B build-dos -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/dos.cmake >/dev/null
	cmake --build build-dos -j $(JOBS)

dos-zip: dos
	cmake --build build-dos --target dos_zip

# The host build makes the test program; build-dos what it runs in DOSBox.
test-dos:
	tools/install-dos-deps
	$(MAKE) all dos-zip
	tools/test-dos

bench-dos:
	tools/install-dos-deps
	$(MAKE) all dos
	cmake --build build --target dos_bench -j $(JOBS)
	build/bench/dos/dos_bench build/bin

clean:
	rm -rf build build-sanitize build-plain build-fuzz build-windows build-dos
