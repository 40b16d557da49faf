# The two commands of the README, and the targets behind them.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

CAVE ?= data/grudat31.dat

.PHONY: all build test play map clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The map of the shipped cave, drawn by Graphviz's dot.
map: build
	mkdir -p docs
	$(BUILD)/cueva-map $(CAVE) > $(BUILD)/map.dot
	dot -Tsvg $(BUILD)/map.dot -o docs/map.svg

clean:
	rm -rf $(BUILD)
