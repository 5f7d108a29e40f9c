# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# zoatrix runs in this directory, so saved simulations and species stay between builds.
RUN_DIR    ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/zoatrix
PREFIX     ?= /usr/local

DEB_BUILD  ?= build-deb
WEB_CMAKE  ?= build-webcmake
WEB_OUT    ?= build-web
WEB_PORT   ?= 8000
# Two small trees in which make test runs the engines' harness (ctest -L engine) once more: the portable path
# built on this processor, and the flags the Debian package is built with.
PORTABLE_BUILD ?= build-portable
DEBFLAGS_BUILD ?= build-debflags
ENGINE_TARGETS = engine_harness_tests zoalab

.PHONY: all deps build build-asan build-portable build-debflags run install uninstall package test clean fuzz \
        web serve web-test

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZOA_SANITIZE=ON -DZOA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The program finds ZOA.RSC and the sample simulations in the build tree; a file in RUN_DIR takes precedence.
run: build
	@mkdir -p "$(RUN_DIR)"
	cd "$(RUN_DIR)" && "$(CURDIR)/$(BUILD)/shell/zoatrix" $(ARGS)

# Installs the programs and tools (bin/), ZOA.RSC and the samples (share/zoatrix/), the menu entries, icons,
# AppStream data, manual pages and documentation under $(DESTDIR)$(PREFIX).
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# Removes exactly what the last make install wrote ($(BUILD)/install_manifest.txt); give the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package, from a build of its own (under /usr, optimised, hardened as Debian builds packages,
# without tests): $(DEB_BUILD)/zoatrix_*.deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DZOA_BENCH=OFF -DZOA_TESTS=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" -DCMAKE_STRIP="$(CURDIR)/dist/deb-strip.sh"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

build-portable: deps
	cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOA_PORTABLE=ON -DZOA_BENCH=OFF
	cmake --build $(PORTABLE_BUILD) -j $(JOBS) --target $(ENGINE_TARGETS)

build-debflags: deps
	cmake -S . -B $(DEBFLAGS_BUILD) -DCMAKE_BUILD_TYPE=Release -DZOA_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(DEBFLAGS_BUILD) -j $(JOBS) --target $(ENGINE_TARGETS)

# Every test runs twice: in the optimised build and under AddressSanitizer and UndefinedBehaviorSanitizer;
# the engines' harness also runs on the portable path and with the package's flags.
test: build build-asan build-portable build-debflags
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	cd $(PORTABLE_BUILD) && ctest -L engine --output-on-failure -j $(JOBS)
	cd $(DEBFLAGS_BUILD) && ctest -L engine --output-on-failure -j $(JOBS)
	$(MAKE) web-test

# The web page: a static folder $(WEB_OUT) (index.html and what it loads) built with Debian's emscripten.
# The build-time tools (font table, ZOA.RSC, the tunes rendered by FluidSynth) come from the native build.
EMENV = NODE_PATH=/usr/share/nodejs
web: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target fontgen zoa_rsc tunerender zoalab
	$(EMENV) emcmake cmake -S . -B $(WEB_CMAKE) -DCMAKE_BUILD_TYPE=Release -DZOA_NATIVE_BUILD="$(CURDIR)/$(BUILD)"
	$(EMENV) cmake --build $(WEB_CMAKE) -j $(JOBS) --target zoatrix zoalab
	platform/web/assemble.sh $(WEB_CMAKE) $(BUILD) $(WEB_OUT)

# Shows the page on http://localhost:$(WEB_PORT)/ (gzip-compressed, as a web host serves it).
serve: web
	node tools/web-serve.js $(WEB_OUT) $(WEB_PORT)

# The page in Debian's Chromium (Playwright) and zoalab in node against the native zoalab.
web-test: web
	cmake --build $(BUILD) -j $(JOBS) --target zoatrix
	cd tests/web && npm ci --no-audit --no-fund --silent
	node --no-experimental-fetch tests/web/zoalab_node.test.js $(BUILD) $(WEB_CMAKE)
	node tests/web/page.test.js $(WEB_OUT) $(BUILD)

# Every fuzz target for FUZZ_SECONDS seconds under clang's libFuzzer, AddressSanitizer and UBSan (fuzz/run.sh).
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run.sh $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(PORTABLE_BUILD) $(DEBFLAGS_BUILD) build-fuzz $(WEB_CMAKE) $(WEB_OUT)
