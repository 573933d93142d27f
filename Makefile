# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands are all a fresh Debian 12 machine needs:
#   make run    installs what is missing, builds and starts Ditmora
#   make test   installs what is missing, builds and runs every test headless
#   make package builds the Debian package, build/ditmora_*.deb
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
HEADLESS = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs for `make fuzz`.
FUZZ_SECONDS ?= 120
SOAK_MINUTES ?= 10
# Leak detection on; any finding fails the test that made it.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0

.PHONY: all deps configure build run test test-sanitize fuzz bench soak screenshot clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/ditmora

test: build
	cd $(BUILD_DIR) && $(HEADLESS) ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDITMORA_SANITIZE=ON -DDITMORA_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(HEADLESS) $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang and libFuzzer).
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDITMORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	$(HEADLESS) ./scripts/run-benchmarks.sh $(BUILD_DIR)

.PHONY: package
package: build
	cmake --build $(BUILD_DIR) --target package

# Random use of the real window for SOAK_MINUTES, with a stall watchdog.
soak: build
	$(HEADLESS) ./$(BUILD_DIR)/bench/soak $(SOAK_MINUTES)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
