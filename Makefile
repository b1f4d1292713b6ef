# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
PROGRAM_BUILD ?= build-program
PREFIX ?= /usr/local
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test asan test-aarch64 test-s390x windows test-windows build program bench fuzz exhaustive-shortest exhaustive-layouts install clean

# Everything: the program, its tests and (where Google Benchmark is installed) benchmarks.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone: it needs neither GoogleTest nor Google Benchmark.
program:
	cmake -S . -B $(PROGRAM_BUILD) -DCMAKE_BUILD_TYPE=Release -DSPCCONV_TESTS=OFF -DSPCCONV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PROGRAM_BUILD) -j $(JOBS) --target spcconv_program

# Starts the converter in examples/, where the README's session works as printed.
run: program
	cd examples && "$(abspath $(PROGRAM_BUILD))/driver/spcconv"

# Every test, then why any was skipped (each skip says so in its output).
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@grep -ho 'SKIPPED: .*' $(BUILD)/Testing/Temporary/LastTest.log | sort -u || true

asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSPCCONV_SANITIZE=ON -DSPCCONV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	@grep -ho 'SKIPPED: .*' build-asan/Testing/Temporary/LastTest.log | sort -u || true

# The program and its tests built for another machine and run under
# qemu-user: 64-bit ARM, and IBM Z, which is big-endian (needs
# g++-aarch64-linux-gnu or g++-s390x-linux-gnu, qemu-user and googletest's
# sources).
test-aarch64 test-s390x: test-%:
	cmake -S . -B build-$* -DCMAKE_TOOLCHAIN_FILE=cmake/$*.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DSPCCONV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-$* -j $(JOBS)
	cd build-$* && ctest --output-on-failure -j $(JOBS)
	@grep -ho 'SKIPPED: .*' build-$*/Testing/Temporary/LastTest.log | sort -u || true

# The program for 64-bit Windows, cross-built with MinGW-w64 (needs
# g++-mingw-w64-x86-64-posix): build-windows/driver/spcconv.exe, one file
# that needs no DLL beside it.
windows:
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DSPCCONV_TESTS=OFF -DSPCCONV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-windows -j $(JOBS) --target spcconv_program

# The end-to-end tests (dialogue, job file, command line, formats, real
# files) run spcconv.exe under Wine (needs wine), in a Wine prefix of the
# build tree; the tests themselves are built for this machine, in
# build-windows/tests.
# Wine runs without address-space randomisation where the system lets it
# (setarch -R): now and then a randomised layout takes the address Wine
# needs for itself, and it ends with 1 before the program starts.
WINE_PREFIX = $(abspath build-windows/wine)
WINE_FIXED_LAYOUT := $(shell setarch -R true 2>/dev/null && echo "setarch;-R;")
WINE_RUN = $(WINE_FIXED_LAYOUT)env;WINEPREFIX=$(WINE_PREFIX);WINEDEBUG=-all;wine
test-windows: windows
	cmake -S . -B build-windows/tests -DCMAKE_BUILD_TYPE=Release -DSPCCONV_BENCH=OFF \
	  -DSPCCONV_TEST_PROGRAM=$(abspath build-windows/driver/spcconv.exe) -DSPCCONV_TEST_SYSTEM=Windows \
	  "-DSPCCONV_TEST_RUNNER=$(WINE_RUN)" $(CMAKE_FLAGS)
	cmake --build build-windows/tests -j $(JOBS)
	mkdir -p $(WINE_PREFIX)
	WINEPREFIX=$(WINE_PREFIX) wineserver -p || true  # one server for every run, kept until the end
	WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all wine build-windows/driver/spcconv.exe --version
	cd build-windows/tests && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  WINEPREFIX=$(WINE_PREFIX) wineserver -k; exit $$status
	@grep -ho 'SKIPPED: .*' build-windows/tests/Testing/Temporary/LastTest.log | sort -u || true

# Needs Google Benchmark (libbenchmark-dev) for the first.
bench: build
	@test -x $(BUILD)/bench/recio_bench || { echo "bench needs Google Benchmark: apt-get install libbenchmark-dev"; exit 1; }
	./$(BUILD)/bench/recio_bench
	bench/conversions.sh $(BUILD)/driver/spcconv
	bench/memory.sh $(BUILD)/driver/spcconv
	bench/archives.sh $(BUILD)/driver/spcconv
	@if ls $(BUILD)/python/module/spcconv.*.so > /dev/null 2>&1; then \
	  /usr/bin/python3 bench/python_read.py $(BUILD)/driver/spcconv $(BUILD)/python/module; \
	else echo "bench/python_read.py needs the Python module: apt-get install pybind11-dev python3-dev python3-numpy"; fi

# Every binary32 value through the G0 editor, against std::to_chars and read
# back by parse_real, on all cores (a few minutes of CPU; not part of `make test`).
exhaustive-shortest:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target shortest_exhaustive
	./$(BUILD)/tests/exhaustive/shortest_exhaustive

# Every 32-bit pattern through the layouts the program writes, by the
# compiled path and by the runtime statement, on all cores (minutes of CPU;
# not part of `make test`).
exhaustive-layouts:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target layouts_exhaustive
	./$(BUILD)/tests/exhaustive/layouts_exhaustive

# Each fuzz target for FUZZ_SECONDS (default 60) seconds, FUZZ_JOBS (default 1) at a time.
fuzz:
	fuzz/run.sh

# The program, its man page and the library (header, static and shared
# libraries, CMake package, pkg-config file).
install:
	cmake -S . -B $(PROGRAM_BUILD) -DCMAKE_BUILD_TYPE=Release -DSPCCONV_TESTS=OFF -DSPCCONV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PROGRAM_BUILD) -j $(JOBS)
	cmake --install $(PROGRAM_BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(PROGRAM_BUILD) build-asan build-aarch64 build-s390x build-windows build-fuzz
