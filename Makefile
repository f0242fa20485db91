# Set-up, build, run and test of the suite on Debian.
#   make run    installs what is missing, builds Release, starts the suite
#   make check  installs what is missing, builds and runs every test under
#               AddressSanitizer and UndefinedBehaviorSanitizer, runs the fuzzers briefly
#   make bench  builds the benchmarks in Release and prints their figures and
#               a table of ratios to their peers and limits, with the idle CPU of
#               each program in the window

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 15
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# The Debian packages `make deps` installs, and what needs each.
#   the build         cmake ninja-build g++
#                     zlib1g-dev            tools/psf2cp437 reads the gzipped console fonts
#                     console-setup-linux   the console fonts: the PC's ROM glyphs, the font file stdfont.req
#                     libpng-dev            the screenshots (platform/frontend/png.cpp)
#                     libsdl2-dev           the window front end (platform/frontend/sdl/)
#   make check        libgtest-dev libgmock-dev   every test binary
#                     clang libclang-rt-14-dev    the fuzz targets (libFuzzer) in build-fuzz/
#                     xvfb xauth            the FrontendWindow.* tests (xvfb-run), and make bench's idle CPU
#                     x11-apps              xwd, the FrontendWindow.* tests' screen dumps
#                     xdotool               FrontendWindow.DemoStartsThePanelEditorAndComesBack
#                     tecnoballz-data       the real modules of the ModReal.* tests and of make bench's MOD figures
#                     libxmp-dev            ModReal.TimelineMatchesLibxmp (libxmp.so.4), make bench's libxmp peer
#                     python3-dbfread       KitFiles.IndependentReaderReadsOurFile
#                     (without one of these the tests that need it are skipped, or not built)
#   make bench        libbenchmark-dev      bench/qvx_bench
#                     libgif-dev            the giflib peer of the GIF figures
#                     libsqlite3-dev        the SQLite peer of the database kit's figures
#   by hand           netpbm giflib-tools   tools/make_picture_fixtures.sh, which regenerates tests/toolbox/data
#                     x11-utils             xwininfo, xdpyinfo: no test or bench runs them
APT_PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libpng-dev zlib1g-dev console-setup-linux \
  xvfb xauth x11-utils x11-apps \
  netpbm giflib-tools libgif-dev tecnoballz-data libxmp-dev \
  python3-dbfread libsqlite3-dev xdotool

.PHONY: deps build run check fuzz bench clean

deps:
	@missing=""; for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVX_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	@cd build/suite && if [ -x ./tarstour ]; then exec ./tarstour; \
	  elif [ -x ./glyforge ]; then exec ./glyforge; \
	  else echo "No program of the suite is built yet."; fi

check: deps
	cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_SANITIZE=ON
	cmake --build build-check -j $(JOBS)
	cd build-check && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz

# Every fuzz target for a few seconds over its seed corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@set -e; for f in build-fuzz/fuzzers/*; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); \
	  mkdir -p build-fuzz/corpus/$$name; \
	  seeds=fuzz/corpus/$$name; [ -d $$seeds ] || seeds=; \
	  echo "fuzz $$name: $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 build-fuzz/corpus/$$name $$seeds 2>build-fuzz/$$name.log \
	    || { tail -n 40 build-fuzz/$$name.log; exit 1; }; \
	done

# The idle figures first, while the benchmarks do not load the machine;
# the table that ends the benchmarks' output shows them.
bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVX_TESTS=OFF -DQVX_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@rm -f build-bench/idle_cpu.txt
	@if [ -x build-bench/tests/window/idle_cpu.sh ]; then build-bench/tests/window/idle_cpu.sh build-bench/idle_cpu.txt; fi
	QVX_IDLE_CPU=build-bench/idle_cpu.txt build-bench/bench/qvx_bench

clean:
	rm -rf build build-check build-fuzz build-bench
