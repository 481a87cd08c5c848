# Set-up, build, test and demo in one place. Every target installs missing Debian
# packages first (as root), so a fresh machine needs nothing else.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo run bench package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@bash scripts/demo.sh $(BUILD)

# The Debian package (fiche28110_VERSION_ARCH.deb) in $(BUILD)/.
package: build
	@cd $(BUILD) && cpack -G DEB

run: build
	@$(BUILD)/app/fiche28110

# Times the headless command against the floor; QUICK=1 leaves out the 1,048,573-row workbook.
bench: deps
	@bash bench/run.sh

clean:
	rm -rf $(BUILD)
