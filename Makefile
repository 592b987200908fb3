# The commands of the README. Each configures and builds what it needs first.
JOBS  ?= $(shell nproc)
CMAKE ?= cmake
REL   := build/release
ASAN  := build/asan
MEMCHECK := build/memcheck

.PHONY: demo test test-asan test-release build configure-release memcheck clean fuzz bench

# The release tree is the build users run; its tests run in it too (make test).
configure-release:
	$(CMAKE) -S . -B $(REL) -DCMAKE_BUILD_TYPE=Release -DPLANX_TESTS=ON -DPLANX_BENCH=ON >/dev/null

build: configure-release
	$(CMAKE) --build $(REL) -j $(JOBS) --target planx

demo: build
	sh examples/run-demo.sh $(REL)

# The whole suite twice: built with address and undefined-behaviour sanitizers, then built as
# the optimised release; uninitialised locals are filled with a pattern in both.
test: test-asan test-release

test-asan:
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DPLANX_SANITIZE=ON -DPLANX_SHARED_LIBS=ON -DPLANX_BENCH=OFF >/dev/null
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure

test-release: configure-release
	$(CMAKE) --build $(REL) -j $(JOBS)
	ctest --test-dir $(REL) -j $(JOBS) --output-on-failure

# The whole console runs under valgrind's memcheck (not part of make test: it takes long). The
# tree fills no locals with a pattern, so that memcheck sees every read before a write.
VALGRIND ?= valgrind --quiet --error-exitcode=97 --track-origins=yes --num-callers=30

memcheck:
	$(CMAKE) -S . -B $(MEMCHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANX_AUTO_VAR_INIT=OFF -DPLANX_BENCH=OFF >/dev/null
	$(CMAKE) --build $(MEMCHECK) -j $(JOBS) --target planx planx_testconsole
	PLANX_LAUNCHER="$(VALGRIND)" ctest --test-dir $(MEMCHECK) -j $(JOBS) --timeout 3600 --output-on-failure -R '^scenario\.'

# BENCH_SIZES: the drawing sizes in MB of open_save_bench (each is also run at its half).
BENCH_SIZES ?= 10 50 200

bench: configure-release
	$(CMAKE) --build $(REL) -j $(JOBS) --target planx open_save_bench dxf_bench select_bench ssget_bench entmake_bench walls_bench sweep_bench report_bench nav_bench edit_bench
	$(REL)/bench/open_save_bench build/bench $(BENCH_SIZES)
	$(REL)/bench/dxf_bench build/bench
	$(REL)/bench/select_bench
	$(REL)/bench/ssget_bench
	$(REL)/bench/entmake_bench
	$(REL)/bench/walls_bench build/bench
	$(REL)/bench/edit_bench build/bench
	$(REL)/bench/boundary_bench
	$(REL)/bench/sweep_bench
	$(REL)/bench/report_bench
	$(REL)/bench/nav_bench build/bench

fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANX_FUZZ=ON -DPLANX_TESTS=OFF -DPLANX_BENCH=OFF >/dev/null
	$(CMAKE) --build build/fuzz -j $(JOBS)

clean:
	rm -rf build
