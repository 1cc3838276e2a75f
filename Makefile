# Entry points for newcomers and CI. Every target installs what is missing first.
# `make run PROJECT=path.vesk` opens a project at start-up.
# `make install` installs what `make` built into PREFIX (default /usr/local);
# `make package` makes a Debian package (build/vesk-editor_<version>_<arch>.deb).
BUILD ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run install package bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/bin/vesk-editor $(PROJECT)

# Installs what `make` built; no building here, so `sudo make install` writes
# nothing into the build tree.
install:
	@test -x $(BUILD)/bin/vesk-editor || { echo "Nothing built yet: run make first."; exit 1; }
	cmake --install $(BUILD) --prefix $(PREFIX)
	@# The desktop learns the new file type and menu entry (the .deb does this by triggers).
	-update-mime-database $(PREFIX)/share/mime
	-update-desktop-database -q $(PREFIX)/share/applications

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@scripts/install-deps.sh --bench
	@for b in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable -name 'bench_*' | sort); do \
		echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

fuzz:
	@scripts/install-deps.sh --fuzz
	scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
