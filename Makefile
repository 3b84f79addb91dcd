# The README's commands. Everything a fresh Debian 12 machine lacks is installed first, except
# by `make check`, the quick loop. Each tree's options are written once, in CMakePresets.json,
# whose trees these are.
BUILD       := build
SAN_BUILD   := build-san
WIN_BUILD   := build-win
WEB_BUILD   := build-web
FUZZ_SECONDS ?= 60

PREFIX ?= /usr/local

.PHONY: all deps build release-tree check sanitize-build windows web test bench run fuzz \
        install package clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(MAKE) --no-print-directory release-tree

release-tree:
	cmake --preset release
	cmake --build --preset release

# The Release tree's unit tests and the companion's process tests, then format and lint: no
# installing, no sanitizer tree, no Wine, no window end to end.
check: release-tree
	ctest --preset check
	ctest --preset style

# Unit tests, the companion and a short fuzz run, under AddressSanitizer and UBSan.
sanitize-build: deps
	cmake --preset sanitize
	cmake --build --preset sanitize

# The Windows programs and their zip, cross-compiled; their tests run under Wine. The
# companion's are compared with the Linux build's.
windows: deps
	cmake --preset windows
	cmake --build --preset windows

# The window as one page for browsers, built with Debian's emscripten, whose optimizer finds
# its JavaScript parser only where Debian installs node modules. The library's and text's
# tables run under node; the page in headless Chromium.
web: export NODE_PATH := /usr/share/nodejs
web: deps
	cmake --preset web
	cmake --build --preset web

test: build sanitize-build windows web
	ctest --preset release
	ctest --preset sanitize
	ctest --preset windows
	ctest --preset web

bench: build windows web
	bash scripts/with-private-x.sh $(BUILD)/bench/letra-dni-bench
	LETRA_DNI_NODE_MODULES=$(CURDIR)/$(WEB_BUILD)/tests/web/node_modules /usr/bin/python3 bench/page_bench.py $(WEB_BUILD)/letra-dni.html
	python3 bench/program_sizes.py $(BUILD) $(WIN_BUILD) $(WEB_BUILD)

run: build
	@bash scripts/run-window.sh $(BUILD)/ui/letra-dni $(BUILD)/letra-dni-window.png

fuzz: sanitize-build
	$(SAN_BUILD)/tests/fuzz/checkletter_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
	  -dict=tests/fuzz/numbers.dict
	$(SAN_BUILD)/tests/fuzz/plain_lines_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=512 \
	  -dict=tests/fuzz/plain_lines.dict

# DESTDIR, when set, is honoured as usual.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WIN_BUILD) $(WEB_BUILD)
