# Set-up, build, test and demo in one place. Every target installs missing Debian
# packages first (as root), so a fresh machine needs nothing else.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-asan test-tsan fuzz demo run bench package windows test-windows windows-package windows-screenshot template-screenshot ci clean

all: build

deps:
	@bash scripts/install-deps.sh

# cmake's whole output is shown, here and in every tree below, so that its warnings (a
# schema not found: its checks skip) meet the developer's eye.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit and end-to-end tests once more under AddressSanitizer and UBSan, in a tree of
# their own, without the window program or the benchmark's tools, and with zlib's deflate
# instead of ISA-L's, so that both paths pass the whole suite.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DFICHE_BUILD_GUI=OFF -DFICHE_BUILD_BENCH=OFF -DFICHE_SANITIZE=ON -DFICHE_ISAL=OFF $(CMAKE_FLAGS)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The same suite under ThreadSanitizer, in a tree of its own: the run's threads (the outputs
# and the print lines beside the checks) must show no data race. A report fails the test that raised it.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DFICHE_BUILD_GUI=OFF -DFICHE_BUILD_BENCH=OFF -DFICHE_TSAN=ON $(CMAKE_FLAGS)
	@cmake --build $(TSAN_BUILD) -j $(JOBS)
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS seconds (make fuzz FUZZ_SECONDS=600), built with clang
# and libFuzzer in a tree of their own.
fuzz: deps
	@bash scripts/install-packages.sh fuzz clang libclang-rt-dev
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DFICHE_FUZZ=ON -DFICHE_BUILD_GUI=OFF -DFICHE_BUILD_TESTS=OFF
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_workbook fuzz_run fuzz_template fuzz_settings make_fuzz_seeds
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Windows programs, cross-built with MinGW-w64 and linked statically, in a tree of
# their own; the libraries they need are built once into $(WINDOWS_BUILD)/deps from
# Debian's source packages. The generators run under Wine.
windows:
	@bash scripts/install-windows-deps.sh $(WINDOWS_BUILD)/deps
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
		-DCMAKE_PREFIX_PATH=$(abspath $(WINDOWS_BUILD))/deps -DFICHE_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	@test -d $(WINDOWS_BUILD)/wine || WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine WINEARCH=win64 WINEDEBUG=-all \
		WINEDLLOVERRIDES=mscoree,mshtml= wineboot -i
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The whole unit and end-to-end suite of the Windows build, run under Wine.
test-windows: windows
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Windows installer and a ZIP of the same files, in $(WINDOWS_BUILD)/:
# fiche28110-VERSION-x64.msi and fiche28110-VERSION-windows.zip (needs wixl).
windows-package: windows
	@cmake --build $(WINDOWS_BUILD) --target windows_package

# The start window under Wine on a virtual display, for the guide: docs/startvenster-windows.png.
windows-screenshot: windows
	@bash scripts/screenshot-windows.sh $(WINDOWS_BUILD)

# The template with a wrong national number coloured, in LibreOffice Calc headless, for the
# guide: docs/sjabloon-rijksregisternummer.png.
template-screenshot: deps
	@bash scripts/screenshot-template.sh $(BUILD)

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

# What CI runs: the README's commands in a throw-away bare Debian root (as root).
ci:
	@bash scripts/ci-bare-root.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
