# Front door. `make demo` sets up, builds and runs the demo; `make check` sets up, builds and runs
# every test. Both install missing build dependencies first (scripts/bootstrap, apt-get).
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build install demo demo-recording check check-sanitized check-memcheck fuzz-smoke clean

all: build

setup:
	bash scripts/bootstrap

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# Installs into PREFIX (default /usr/local): the library, the reference back-end beside it,
# zrv-info, the header, the message catalog, zrv.pc and the CMake package.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The demo runs C and Fortran programs on the reference back-end (OpenBLAS, LAPACKE, FFTW3),
# which the loader finds beside them in $(BUILD)/reference/.
demo: build
	$(BUILD)/reference/reference_demo
	@echo
	$(BUILD)/reference/reference_demo_fortran

# The first demo: what the loader decides, on the recording back-end, which the dynamic linker
# finds through LD_LIBRARY_PATH; its log shows the order in which the back-end was loaded.
demo-recording: build
	@log=$$(mktemp); \
	ZRV_RECORD_LOG=$$log LD_LIBRARY_PATH=$(CURDIR)/$(BUILD)/recording $(BUILD)/zrv_demo; status=$$?; \
	echo "--- back-end log"; cat $$log; rm -f $$log; exit $$status

check: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The tests again with AddressSanitizer and UndefinedBehaviorSanitizer, and under valgrind's
# memcheck. Left out: checks of the released library's shape (exports, size), which instrumentation
# changes, programs that are not built by this project (netlib's testers, the installed tree's
# consumers), and the helgrind run; under memcheck also zrv-info's test, whose driver is Python.
NOT_INSTRUMENTED = library_exports|library_cost|netlib_blas_testers|stress_helgrind|install_consumers
check-sanitized: setup
	cmake -S . -B build-sanitized -DZRV_SANITIZE=address,undefined
	cmake --build build-sanitized -j$(JOBS)
	cd build-sanitized && ctest --output-on-failure -j$(JOBS) -E '^($(NOT_INSTRUMENTED))$$'

check-memcheck: build
	cd $(BUILD) && ctest -T memcheck --output-on-failure -j$(JOBS) -E '^($(NOT_INSTRUMENTED)|zrv_info)$$'

# Fuzz targets (32-bit libFuzzer with clang), each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 15
fuzz-smoke: setup
	cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j$(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitized build-fuzz
