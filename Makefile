# Tessaline — one command to install what is missing, build, and run or test.

BUILD_DIR ?= build
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Runs of each whole-process case of make bench (the median time is printed).
BENCH_RUNS ?= 5

# Debian packages the build, the tests and the end-to-end compilers need.
PACKAGES := cmake g++ make pkg-config \
	qt6-base-dev qt6-svg-dev libqscintilla2-qt6-dev qt6-translations-l10n \
	flex bison \
	libgtest-dev libgmock-dev libbenchmark-dev clang \
	zlib1g-dev fonts-dejavu-core xvfb xauth \
	fp-compiler gcc default-jdk-headless python3 \
	desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev

.PHONY: setup configure build run test bench install package clean

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	echo "Installing missing packages:$$missing"; \
	if [ "$$(id -u)" -eq 0 ]; then sudo=""; \
	elif command -v sudo >/dev/null 2>&1; then sudo="sudo"; \
	else echo "error: these Debian packages are missing:$$missing" >&2; \
	     echo "       run 'make setup' as root, or install them with apt-get." >&2; exit 1; fi; \
	$$sudo apt-get update && \
	DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y --no-install-recommends $$missing

configure: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/tessaline

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tessaline_bench
	python3 bench/whole_process.py $(BUILD_DIR)/src/app/tessaline-export $(BENCH_RUNS)
	python3 bench/window_state.py $(BUILD_DIR)/src/app/tessaline

# Installs under PREFIX (default /usr/local); DESTDIR stages the files elsewhere.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package of the installed layout (prefix /usr), written into BUILD_DIR.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
