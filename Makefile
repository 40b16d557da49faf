# SPDX-License-Identifier: MIT
# The two commands of the README, and the targets behind them.
# Paths are taken from this file's place, so that `make -C` works from
# anywhere in the checkout.
TOP := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
BUILD ?= $(TOP)/build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# cmake's own makefiles, run as a sub-make, would say every directory they
# enter and leave.
CMAKE_BUILD = env -u MAKELEVEL cmake --build
# Nor are they given the variables of this command line (CAVE=...), which
# they would expand as make's text.
MAKEOVERRIDES =

SANITIZE_BUILD ?= $(TOP)/build-sanitize
FUZZ_BUILD ?= $(TOP)/build-fuzz
VALGRIND_BUILD ?= $(TOP)/build-valgrind
RELEASE_BUILD ?= $(TOP)/build-release
BENCH_BUILD ?= $(TOP)/build-bench
WEB_BUILD ?= $(TOP)/build-web
# The page's own folder, which holds nothing but what a player downloads.
WEB_PAGE = $(WEB_BUILD)/page
WEB_PORT ?= 8016
FUZZ_SECONDS ?= 60
# Another cave for `make play` and `make map`; the shipped one when empty.
# Its value, like JOURNAL's, NEW's and UNDO's, is taken as it is written,
# never expanded, and reaches the programs as their arguments.
CAVE ?=
unexport CAVE JOURNAL NEW UNDO
PREFIX ?= /usr/local
DESTDIR ?=

# Warnings are errors here and in CI; a plain cmake build keeps them warnings.
CMAKE_FLAGS = -DCUEVA_WERROR=ON
# The game as make builds it: linked statically, which starts fastest
# (docs/performance.md, make bench); a plain cmake build links it
# dynamically, as a distribution wants it.
GAME_FLAGS = -DCUEVA_STATIC=ON

.PHONY: all build test play map cave install test-release test-sanitize \
  test-valgrind fuzz bench clean format check-format walkthrough-record \
  web web-serve test-web dist pot

all: build

# What a fresh machine may lack is named, with its Debian package, before
# anything is built.
NEED = command -v $(1) >/dev/null 2>&1 || { \
  echo "$(2) is needed: sudo apt-get install $(3)" >&2; exit 1; }

# Configured again whenever this file changes, so that a build folder made
# before keeps to the flags above.
$(BUILD)/CMakeCache.txt: $(TOP)/Makefile
	@$(call NEED,cmake,cmake,cmake)
	@$(call NEED,$${CXX:-c++},a C++ compiler,g++)
	cmake -S $(TOP) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) \
	  $(GAME_FLAGS)

build: $(BUILD)/CMakeCache.txt
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS)

# The browser tests play the page that `make web` builds, built first here
# in the build folder, never in the source tree, where emcc can build it
# and the pinned Playwright (npm ci in tests/web) can play it; elsewhere
# CTest lists them as skipped.  CTest names a skipped test but not why, nor
# a test skipped within a GoogleTest binary that passed; the reports say,
# and the reasons follow the summary.
test: build
	@if command -v emcc >/dev/null 2>&1 && \
	  [ -d $(WEB_TESTS)/node_modules/playwright-core ]; then \
	  $(MAKE) --no-print-directory web WEB_BUILD=$(BUILD)/web JOBS=$(JOBS); fi
	@cd $(BUILD) && rm -rf ctest.xml test-reports && \
	ctest --output-on-failure -j $(JOBS) --output-junit $(BUILD)/ctest.xml; status=$$?; \
	! command -v python3 >/dev/null || python3 $(TOP)/tests/skip_reasons.py ctest.xml; \
	exit $$status

# Plays the shipped cave, or CAVE, as the game's own rule keeps a game
# (cueva(6)): played at a terminal, it is kept in a journal of the cave's
# own in $XDG_DATA_HOME/cueva/ (~/.local/share/cueva/), or in JOURNAL, and
# resumed from there; NEW=1 sets the journal aside and starts afresh
# (--new); UNDO=N takes the last N lines back from the journal and resumes
# there (--undo=N).  Builds the game alone; the recipe ends as the game
# does.  CAVE, JOURNAL and UNDO reach the game as its arguments, byte for
# byte: the shell sees them only as the values of variables, never as its
# own text.  The game
# learns from CUEVA_MAKE_PLAY, the cave it plays by default, that make play
# started it, so that it tells the player to go on with make play.
NEW ?=
JOURNAL ?=
UNDO ?=
play: export CUEVA_MAKE_PLAY = $(TOP)/data/grudat31.dat
play: export CUEVA_PLAY_CAVE = $(or $(value CAVE),$(TOP)/data/grudat31.dat)
play: export CUEVA_PLAY_JOURNAL = $(value JOURNAL)
play: export CUEVA_PLAY_NEW = $(value NEW)
play: export CUEVA_PLAY_UNDO = $(value UNDO)
play: $(BUILD)/CMakeCache.txt
	@$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target cueva
	@set -- --; \
	if [ -n "$$CUEVA_PLAY_JOURNAL" ]; then set -- --save "$$CUEVA_PLAY_JOURNAL" "$$@"; fi; \
	if [ -n "$$CUEVA_PLAY_NEW" ]; then set -- --new "$$@"; fi; \
	if [ -n "$$CUEVA_PLAY_UNDO" ]; then set -- "--undo=$$CUEVA_PLAY_UNDO" "$$@"; fi; \
	exec "$(BUILD)/cueva" "$$@" "$$CUEVA_PLAY_CAVE"

# The shipped cave's data file, built from its source.
cave: $(BUILD)/CMakeCache.txt
	@$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target cueva-build
	$(BUILD)/cueva-build $(TOP)/data/cueva.cave -o $(TOP)/data/grudat31.dat

# The map of a cave, drawn by Graphviz's dot: the shipped cave's goes to
# docs/map.svg, the map of CAVE to the build folder.
MAP_SVG = $(if $(value CAVE),$(BUILD)/map.svg,$(TOP)/docs/map.svg)
map: export CUEVA_MAP_CAVE = $(or $(value CAVE),$(TOP)/data/grudat31.dat)
map: $(BUILD)/CMakeCache.txt
	@$(call NEED,dot,Graphviz's dot,graphviz)
	@$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target cueva-map
	$(BUILD)/cueva-map "$$CUEVA_MAP_CAVE" > $(BUILD)/map.dot
	dot -Tsvg $(BUILD)/map.dot -o '$(MAP_SVG)'
	@echo "map: $(MAP_SVG)"

# The programs, the shipped cave, the manual pages and the docs under
# PREFIX, within DESTDIR when that is given.  The build is configured for
# PREFIX first, so that the manual pages name the places where the files
# are.
install: export CUEVA_PREFIX = $(value PREFIX)
install: export CUEVA_DESTDIR = $(value DESTDIR)
install: $(BUILD)/CMakeCache.txt
	cmake -S $(TOP) -B $(BUILD) -DCMAKE_INSTALL_PREFIX="$$CUEVA_PREFIX" >/dev/null
	$(CMAKE_BUILD) $(BUILD) -j $(JOBS) --target cueva cueva-build cueva-check \
	  cueva-map cueva-replay cueva-solve
	DESTDIR="$$CUEVA_DESTDIR" cmake --install $(BUILD) --prefix "$$CUEVA_PREFIX"

# The whole test suite built for Release, with g++ and with clang++, but for
# the browser tests: the page is the same emcc build whatever the C++
# compiler, and `make test` plays it.  RELEASE_BENCH=ON builds the
# benchmarks too (as CI does, so that they keep building).
RELEASE_BENCH ?= OFF
test-release:
	for cxx in g++ clang++; do \
	  cmake -S $(TOP) -B $(RELEASE_BUILD)-$$cxx -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_COMPILER=$$cxx -DCUEVA_BENCH=$(RELEASE_BENCH) $(CMAKE_FLAGS) \
	    $(GAME_FLAGS) && \
	  $(CMAKE_BUILD) $(RELEASE_BUILD)-$$cxx -j $(JOBS) && \
	  (cd $(RELEASE_BUILD)-$$cxx && \
	   ctest --output-on-failure -j $(JOBS) -E web_tests) || exit 1; \
	done

# Rewrites the walkthrough's golden record from a real run of
# tests/walkthrough/input.txt: its transcript with cueva-replay --record, then
# the two streams, tests/walkthrough/expected-*.txt.  Read it before
# committing.
walkthrough-record: build
	$(BUILD)/cueva-replay $(TOP)/data/grudat31.dat \
	  $(TOP)/tests/walkthrough/input.txt --record $(TOP)/tests/walkthrough/transcript.txt
	CUEVA_WALKTHROUGH_RECORD=1 $(BUILD)/e2e_tests --gtest_filter='Walkthrough.*'

# The whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails.
test-sanitize:
	cmake -S $(TOP) -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCUEVA_SANITIZE=ON \
	  $(CMAKE_FLAGS)
	$(CMAKE_BUILD) $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The walkthrough played under valgrind's memcheck, on a dynamically linked
# build: any error, leak or read of uninitialised memory fails it.
VALGRIND_OPTIONS = --quiet --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --track-origins=yes --log-file=$(VALGRIND_BUILD)/valgrind-%p.log
test-valgrind:
	cmake -S $(TOP) -B $(VALGRIND_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCUEVA_STATIC=OFF \
	  $(CMAKE_FLAGS)
	$(CMAKE_BUILD) $(VALGRIND_BUILD) -j $(JOBS) --target cueva e2e_tests
	rm -f $(VALGRIND_BUILD)/valgrind-*.log
	CUEVA_TEST_WRAPPER="$$(command -v valgrind) $(VALGRIND_OPTIONS)" \
	  $(VALGRIND_BUILD)/e2e_tests --gtest_filter='Walkthrough.*' || \
	  { cat $(VALGRIND_BUILD)/valgrind-*.log; exit 1; }

# The libFuzzer targets (clang), each run for FUZZ_SECONDS.
fuzz:
	cmake -S $(TOP) -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCUEVA_FUZZ=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	$(CMAKE_BUILD) $(FUZZ_BUILD) -j $(JOBS) --target fuzz_record fuzz_loader \
	  fuzz_loader_paths fuzz_engine fuzz_journal fuzz_cave
	$(TOP)/tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks, in a build of their own with them turned on (CUEVA_BENCH): the
# game in-process (Google Benchmark), then the whole process, the game
# linked each way it may be beside the trivial programs.
bench:
	cmake -S $(TOP) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUEVA_BENCH=ON \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS) $(GAME_FLAGS)
	$(CMAKE_BUILD) $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench_cueva --benchmark_counters_tabular=true
	$(BENCH_BUILD)/bench_solve --benchmark_counters_tabular=true
	$(TOP)/bench/process.sh $(BENCH_BUILD)

# The game in a web page, built with Emscripten in $(WEB_BUILD), the page
# in $(WEB_PAGE): static files that any web server can serve, compiled for
# size, since every player downloads them.  Debian's emscripten finds its Node.js modules only through
# NODE_PATH.
EMSCRIPTEN_ENV = NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}
$(WEB_BUILD)/CMakeCache.txt:
	$(EMSCRIPTEN_ENV) emcmake cmake -S $(TOP) -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  $(CMAKE_FLAGS)

web: $(WEB_BUILD)/CMakeCache.txt
	$(EMSCRIPTEN_ENV) $(CMAKE_BUILD) $(WEB_BUILD) -j $(JOBS)

# Serves the page's folder, and nothing else, on localhost for trying it in
# a browser.
web-serve: web
	node $(TOP)/web/serve.mjs $(WEB_PAGE) $(WEB_PORT)

# The page played in headless Chromium (Debian's chromium), driven by the
# Playwright that tests/web/package-lock.json pins; journals moved between
# it and the console game.
WEB_TESTS = $(TOP)/tests/web
$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package-lock.json
	cd $(WEB_TESTS) && npm ci --no-audit --no-fund

test-web: build web $(WEB_TESTS)/node_modules/.package-lock.json
	cd $(WEB_TESTS) && CUEVA_WEB_PAGE=$(WEB_PAGE) CUEVA_BINARY=$(BUILD)/cueva \
	  node --test

# The release tarball, DIST_DIR/cueva-VERSION.tar.gz, of the committed tree
# (HEAD, not the work tree), with the version of CMakeLists.txt: the same
# bytes for the same commit wherever it is made, its files sorted by name,
# owned by root, dated SOURCE_DATE_EPOCH or else the commit's time, their
# modes those of git (644 or 755), compressed without a name or a date.
DIST_DIR ?= $(TOP)
VERSION = $(shell sed -n 's/^project(cueva VERSION \([^ )]*\).*/\1/p' $(TOP)/CMakeLists.txt)
dist:
	@set -e; name=cueva-$(VERSION); tarball='$(DIST_DIR)'/$$name.tar.gz; \
	epoch=$${SOURCE_DATE_EPOCH:-$$(git -C $(TOP) log -1 --format=%ct HEAD)}; \
	tree=$$(mktemp -d); trap 'rm -rf "$$tree"' EXIT; \
	git -C $(TOP) archive --format=tar --prefix=$$name/ -o "$$tree/git.tar" HEAD; \
	tar -x -C "$$tree" -f "$$tree/git.tar"; \
	tar -c -C "$$tree" -f "$$tree/dist.tar" --format=gnu --sort=name --owner=0 \
	  --group=0 --numeric-owner --mtime=@$$epoch --mode=u+rwX,go=rX $$name; \
	gzip -9n < "$$tree/dist.tar" > "$$tarball.new"; \
	mv "$$tarball.new" "$$tarball"; echo "dist: $$tarball"

# The template of the program's own words, po/cueva.pot, from the texts the
# sources mark (xgettext, from gettext); README.md says how a translation
# follows it.
pot:
	@$(call NEED,xgettext,xgettext,gettext)
	$(TOP)/po/make-pot $(TOP)/po/cueva.pot

# The C and C++ sources against .clang-format: `format` rewrites them,
# `check-format` lists the files that drift and fails.
FORMAT_FILES = git -C $(TOP) ls-files -z '*.cc' '*.h' '*.c'
format:
	cd $(TOP) && $(FORMAT_FILES) | xargs -0 clang-format -i

check-format:
	@cd $(TOP) && $(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(VALGRIND_BUILD) \
	  $(RELEASE_BUILD)-g++ $(RELEASE_BUILD)-clang++ $(BENCH_BUILD) $(WEB_BUILD)
