#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UBSan, and runs each
# for a bounded time (FUZZ_SECONDS, default 60). FUZZ_TARGETS picks targets
# (default all), FUZZ_JOBS the build's jobs (default one a core). Crashing
# inputs land in fuzz-out/<target>/; copy them to tests/data/fuzz/ to keep
# them as tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-command package plaintext picture svg gestures}
jobs=${FUZZ_JOBS:-$(nproc)}
build=build-fuzz
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
if [ ! -f $build/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESK_FUZZ=ON -DVESK_TESTS=OFF -DVESK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build $build --target $(printf 'fuzz_%s ' $targets) -j "$jobs"

status=0
for target in $targets; do
  out=fuzz-out/$target
  mkdir -p "$out/corpus"
  cp -n fuzz/seeds/$target/* "$out/corpus/" 2>/dev/null || true
  echo "== fuzz_$target for ${seconds}s"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    $build/bin/fuzz_$target "$out/corpus" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 \
      -max_len=65536 -artifact_prefix="$out/" -print_final_stats=1 || status=1
done
exit $status
