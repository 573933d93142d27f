# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands are all a fresh Debian 12 machine needs:
#   make run    installs what is missing, builds and starts Ditmora
#   make test   installs what is missing, builds and runs every test headless
#   make package builds the Debian package, build/ditmora_*.deb
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
HEADLESS = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

.PHONY: all deps configure build run test bench screenshot clean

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

bench: build
	$(HEADLESS) ./scripts/run-benchmarks.sh $(BUILD_DIR)

.PHONY: package
package: build
	cmake --build $(BUILD_DIR) --target package

clean:
	rm -rf $(BUILD_DIR)
