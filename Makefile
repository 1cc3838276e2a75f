# Entry points for newcomers and CI. Every target installs what is missing first.
# `make run PROJECT=path.vesk` opens a project at start-up.
# `make install` installs what `make` built into PREFIX (default /usr/local);
# `make package` makes a Debian package (build/vesk-editor_<version>_<arch>.deb).
BUILD ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test check-asan run install package bench fuzz format check-format tidy clean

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

# The whole suite built and run under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD ?= build-asan
check-asan: deps
	@if [ ! -f $(ASAN_BUILD)/build.ninja ]; then cmake -S . -B $(ASAN_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"; fi
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The style of .clang-format applied to every C++ file, or checked (lists the
# files that differ, fails when there are any); clang-tidy with .clang-tidy.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)
format:
	@scripts/install-deps.sh --style
	clang-format -i $(SOURCES)

check-format:
	@scripts/install-deps.sh --style
	@bad=$$(for f in $(SOURCES); do clang-format --dry-run -Werror $$f >/dev/null 2>&1 || echo $$f; done); \
		if [ -n "$$bad" ]; then echo "Not in the project's style (make format):"; echo "$$bad"; exit 1; fi

tidy: build
	@scripts/install-deps.sh --style
	@run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/src/' 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' \
		| grep -E 'warning:|error:' | sort -u > $(BUILD)/tidy.txt || true
	@cat $(BUILD)/tidy.txt; test ! -s $(BUILD)/tidy.txt

fuzz:
	@scripts/install-deps.sh --fuzz
	scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
