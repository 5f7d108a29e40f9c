# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# zoatrix runs in this directory, so saved simulations and species stay between builds.
RUN_DIR    ?= $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/zoatrix
PREFIX     ?= /usr/local

DEB_BUILD  ?= build-deb
WEB_CMAKE  ?= build-webcmake
WEB_TOOLS  ?= build-webtools
WEB_OUT    ?= build-web
WEB_PORT   ?= 8000
# Two small trees in which make test runs the engines' harness (ctest -L engine) once more: the portable path
# built on this processor, and the flags the Debian package is built with.
PORTABLE_BUILD ?= build-portable
DEBFLAGS_BUILD ?= build-debflags
ENGINE_TARGETS = engine_harness_tests zoalab
# make install builds the programs alone, in a tree of its own, so that the test tree keeps its tests.
INSTALL_BUILD ?= build-install

.PHONY: all deps deps-build deps-package deps-web build build-asan build-portable build-debflags run install \
  uninstall package test clean fuzz web serve web-test

all: build

# Every package of the build, the Debian package and the tests; deps-build only those the programs need.
deps:
	@tools/install-deps.sh all

deps-build:
	@tools/install-deps.sh build

deps-package:
	@tools/install-deps.sh package

deps-web:
	@tools/install-deps.sh web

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
# MIME type, AppStream data, manual pages and documentation under $(DESTDIR)$(PREFIX). Only the packages the
# programs need are installed, and neither tests nor benchmarks are built.
install: deps-build
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$(PREFIX)" \
	  -DZOA_TESTS=OFF -DZOA_BENCH=OFF
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD)

# Removes exactly what the last make install wrote ($(INSTALL_BUILD)/install_manifest.txt); give the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(INSTALL_BUILD) --target uninstall

# The Debian package, from a build of its own (under /usr, optimised, hardened as Debian builds packages,
# without tests): $(DEB_BUILD)/zoatrix_*.deb. Reproducible: two builds of one commit give the same bytes
# (tools/reproducible-deb.sh checks it). The package's times are those of the last commit, the compiler maps
# the source folder to ".", the programs hold no path of the build tree, and the archive is made under umask
# 022 (its members carry their modes).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH
package: deps-package
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DZOA_BENCH=OFF -DZOA_TESTS=OFF \
	  -DZOA_BUILD_TREE_DATA=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" -DCMAKE_STRIP="$(CURDIR)/dist/deb-strip.sh"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && umask 022 && cpack -G DEB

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
# The build-time tools (font table, ZOA.RSC, the tunes rendered by FluidSynth) come from a native tree of
# their own, $(WEB_TOOLS), which needs none of the test packages.
EMENV = NODE_PATH=/usr/share/nodejs
web: deps-web
	cmake -S . -B $(WEB_TOOLS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOA_TESTS=OFF -DZOA_BENCH=OFF
	cmake --build $(WEB_TOOLS) -j $(JOBS) --target fontgen zoa_rsc tunerender
	$(EMENV) emcmake cmake -S . -B $(WEB_CMAKE) -DCMAKE_BUILD_TYPE=Release -DZOA_NATIVE_BUILD="$(CURDIR)/$(WEB_TOOLS)"
	$(EMENV) cmake --build $(WEB_CMAKE) -j $(JOBS) --target zoatrix zoalab
	platform/web/assemble.sh $(WEB_CMAKE) $(WEB_TOOLS) $(WEB_OUT)

# Shows the page on http://localhost:$(WEB_PORT)/ (gzip-compressed, as a web host serves it).
serve: web
	node tools/web-serve.js $(WEB_OUT) $(WEB_PORT)

# The page in Debian's Chromium (Playwright) and zoalab in node against the native zoalab.
web-test: deps web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target zoatrix zoalab
	cd tests/web && npm ci --no-audit --no-fund --silent
	node --no-experimental-fetch tests/web/zoalab_node.test.js $(BUILD) $(WEB_CMAKE)
	node tests/web/page.test.js $(WEB_OUT) $(BUILD)

# Every fuzz target for FUZZ_SECONDS seconds under clang's libFuzzer, AddressSanitizer and UBSan (fuzz/run.sh).
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run.sh $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(INSTALL_BUILD) $(PORTABLE_BUILD) $(DEBFLAGS_BUILD) build-fuzz \
	  $(WEB_TOOLS) $(WEB_CMAKE) $(WEB_OUT)
