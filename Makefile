# The README's commands. Everything a fresh Debian 12 machine lacks is installed first.
BUILD       := build
SAN_BUILD   := build-san
WIN_BUILD   := build-win
WEB_BUILD   := build-web
FUZZ_SECONDS ?= 60

CMAKE_GEN := -G Ninja

PREFIX ?= /usr/local

.PHONY: all deps build sanitize-build windows web test bench run fuzz install package clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)

# Unit tests, the companion and a short fuzz run, under AddressSanitizer and UBSan.
sanitize-build: deps
	cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DLETRA_DNI_SANITIZE=ON -DLETRA_DNI_FUZZ=ON -DLETRA_DNI_BENCH=OFF
	cmake --build $(SAN_BUILD)

# The Windows programs and their zip, cross-compiled; their tests run under Wine. The
# companion's are compared with the Linux build's.
windows: deps
	cmake -S . -B $(WIN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DLETRA_DNI_BENCH=OFF \
	  -DLETRA_DNI_LINUX_CLI=$(CURDIR)/$(BUILD)/cli/letra-dni-cli
	cmake --build $(WIN_BUILD)

# The window as one page for browsers, built with Debian's emscripten, whose optimizer finds
# its JavaScript parser only where Debian installs node modules. The library's and text's
# tables run under node; the page in headless Chromium.
web: export NODE_PATH := /usr/share/nodejs
web: deps
	cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=MinSizeRel -DLETRA_DNI_BENCH=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node
	cmake --build $(WEB_BUILD)

test: build sanitize-build windows web
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(SAN_BUILD) --output-on-failure
	ctest --test-dir $(WIN_BUILD) --output-on-failure
	ctest --test-dir $(WEB_BUILD) --output-on-failure

bench: build web
	bash scripts/with-private-x.sh $(BUILD)/bench/letra-dni-bench
	/usr/bin/python3 bench/page_bench.py $(WEB_BUILD)/letra-dni.html

run: build
	@bash scripts/run-window.sh $(BUILD)/ui/letra-dni $(BUILD)/letra-dni-window.png

fuzz: sanitize-build
	$(SAN_BUILD)/tests/fuzz/checkletter_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
	  -dict=tests/fuzz/numbers.dict

# DESTDIR, when set, is honoured as usual.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WIN_BUILD) $(WEB_BUILD)
