# The two commands of the README. Each configures and builds what it needs first.
JOBS  ?= $(shell nproc)
CMAKE ?= cmake
REL   := build/release
ASAN  := build/asan

.PHONY: demo test build clean fuzz bench

build:
	$(CMAKE) -S . -B $(REL) -DCMAKE_BUILD_TYPE=Release -DPLANX_TESTS=OFF >/dev/null
	$(CMAKE) --build $(REL) -j $(JOBS)

demo: build
	sh examples/run-demo.sh $(REL)

test:
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DPLANX_SANITIZE=ON -DPLANX_BENCH=OFF >/dev/null
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure

# BENCH_SIZES: the drawing sizes in MB of open_save_bench (each is also run at its half).
BENCH_SIZES ?= 10 50 200

bench: build
	$(REL)/bench/open_save_bench build/bench $(BENCH_SIZES)
	$(REL)/bench/dxf_bench build/bench
	$(REL)/bench/select_bench
	$(REL)/bench/ssget_bench
	$(REL)/bench/entmake_bench
	$(REL)/bench/walls_bench build/bench
	$(REL)/bench/boundary_bench
	$(REL)/bench/sweep_bench

fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANX_FUZZ=ON -DPLANX_TESTS=OFF -DPLANX_BENCH=OFF >/dev/null
	$(CMAKE) --build build/fuzz -j $(JOBS)

clean:
	rm -rf build
