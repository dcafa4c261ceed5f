# Front door. `make setup` installs what the build needs (scripts/bootstrap: apt-get, and i386
# programs made to run); it is its own step, run once per machine, so that building never calls
# apt-get. Then `make demo` builds and runs the demo, `make check` builds and runs every test.
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build install demo demo-recording check check-sanitized check-memcheck check-emulated \
	fuzz-smoke clean

all: build

setup:
	bash scripts/bootstrap

build:
	@bash scripts/bootstrap --check
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# Installs into PREFIX (default /usr/local): the library, the reference back-end beside it,
# zrv-info, the header, the message catalog, zrv.pc and the CMake package.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The demo runs C and Fortran programs on the reference back-end (OpenBLAS, LAPACKE, FFTW3),
# which the loader finds beside libzrv.so in $(BUILD)/lib/, as in an installation.
demo: build
	$(BUILD)/bin/reference_demo
	@echo
	$(BUILD)/bin/reference_demo_fortran

# The first demo: what the loader decides, on the recording back-end, which the dynamic linker
# finds through LD_LIBRARY_PATH; its log shows the order in which the back-end was loaded.
demo-recording: build
	@log=$$(mktemp); \
	ZRV_RECORD_LOG=$$log LD_LIBRARY_PATH=$(CURDIR)/$(BUILD)/recording $(BUILD)/zrv_demo; status=$$?; \
	echo "--- back-end log"; cat $$log; rm -f $$log; exit $$status

# Tests that cannot run on this machine report themselves skipped; their reasons close the run.
# CHECK_EXCLUDE leaves tests out, as ctest's -E pattern of whole names ('a|b').
check: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) $(if $(CHECK_EXCLUDE),-E '^($(CHECK_EXCLUDE))$$'); status=$$?; \
	bash $(CURDIR)/scripts/ctest-skipped .; exit $$status

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer, and under valgrind's
# memcheck. Left out: checks of the released library's shape (exports, size), which instrumentation
# changes, programs that are not built by this project (netlib's testers, the installed tree's
# consumers), and the helgrind run; under memcheck also zrv-info's test, whose driver is Python.
NOT_INSTRUMENTED = library_exports|library_cost|netlib_blas_testers|netlib_lapack_testers|stress_helgrind|install_consumers
check-sanitized:
	@bash scripts/bootstrap --check
	cmake -S . -B build-sanitized -DZRV_SANITIZE=address,undefined
	cmake --build build-sanitized -j$(JOBS)
	@$(SANITIZERS_UNDER_EMULATION); \
	cd build-sanitized && ctest --output-on-failure -j$(JOBS) -E '^($(NOT_INSTRUMENTED))$$'; status=$$?; \
	bash $(CURDIR)/scripts/ctest-skipped .; exit $$status

# valgrind cannot run i386 programs under user-mode emulation: there the target says so and stops.
# The stress test's fresh processes run 5 rounds here instead of 50 (the races need the fifty,
# which `check` and `check-sanitized` run; memcheck sees each round's memory use in any of them).
check-memcheck: build
	@if ! reason=$$(bash scripts/valgrind-i386 check); then echo "check-memcheck: not run: $$reason"; exit 0; fi; \
	cd $(BUILD) && ZRV_STRESS_ROUNDS=5 ctest -T memcheck --output-on-failure -j$(JOBS) -E '^($(NOT_INSTRUMENTED)|zrv_info)$$'

# The demo and the suite with every i386 program under user-mode emulation, as kernels without
# 32-bit execution run them. Where the kernel runs i386 programs itself, emulation is switched on
# for the run and off again after it (scripts/i386-emulation). Debian's BLAS and LAPACK testers are
# left out here: they are Debian's programs, which `check` has just run through the library, and
# under emulation they alone would take ten minutes.
check-emulated: build
	@was=$$(bash scripts/i386-emulation status); \
	bash scripts/i386-emulation on && $(MAKE) demo check CHECK_EXCLUDE='netlib_blas_testers|netlib_lapack_testers'; \
	status=$$?; \
	if [ "$$was" = native ]; then bash scripts/i386-emulation off; fi; exit $$status

# Under user-mode emulation LeakSanitizer's stop-the-world (ptrace) never completes and every
# instrumented process would hang at exit: there leak detection is off in every process a run
# starts. The emulator also maps everything just below 0x40000000, which leaves AddressSanitizer's
# fixed 32-bit layout about 640 MB to allocate from: its quarantine of freed blocks (256 MB by
# default) shrinks to 16 MB there. Where the kernel runs i386 programs itself, both stay as they are.
SANITIZERS_UNDER_EMULATION = \
	if [ "$$(bash scripts/i386-emulation status)" = emulated ]; then \
	  echo "$@: i386 programs run under user-mode emulation: leak detection off, quarantine 16 MB (ASAN_OPTIONS)"; \
	  export ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=16$${ASAN_OPTIONS:+:$$ASAN_OPTIONS}"; \
	fi

# Fuzz targets (32-bit libFuzzer with clang), each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 15
fuzz-smoke:
	@bash scripts/bootstrap --check
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j$(JOBS)
	@$(SANITIZERS_UNDER_EMULATION); \
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitized build-fuzz
