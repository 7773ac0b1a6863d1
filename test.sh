#!/usr/bin/env bash
# Builds Velmora and runs every test: first the check that includes run down the layers, then a
# normal build in build/, then the sanitizer build
# (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) in build-asan/ for the core suites,
# which need no Qt; the Qt suites run in the normal build on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure-packages.sh cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-dev python3 fonts-liberation qt6-base-dev qt6-svg-dev libgl-dev xvfb xauth \
  poppler-utils libxml2-utils perl gtkwave dpkg-dev lintian

jobs=$(nproc)

echo "== layers"
scripts/check-layers

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== install and package"
# Installed into a staging folder as a package would lay it out, then packed and checked.
staging=build/staging
rm -rf "$staging" build/package
DESTDIR="$PWD/$staging" cmake --install build --prefix /usr > /dev/null
for file in bin/velmora bin/velmora-cli "share/velmora/Parts Centre/Gates/7400.vlx" \
    "share/velmora/Parts Centre/Examples/counter.vlx" share/velmora/Templates/README.txt \
    share/velmora/datasheets/7400.htm share/velmora/help/index.htm \
    share/applications/velmora.desktop share/mime/packages/velmora.xml \
    share/icons/hicolor/scalable/apps/velmora.svg \
    share/icons/hicolor/scalable/mimetypes/application-x-velmora-{circuit,template,memory-map}.svg \
    share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz \
    share/bash-completion/completions/velmora-cli share/doc/velmora/copyright \
    share/doc/velmora/changelog.Debian.gz; do
  [ -e "$staging/usr/$file" ] || { echo "the install lacks $file"; exit 1; }
done
"$staging/usr/bin/velmora" --version
"$staging/usr/bin/velmora-cli" run "$staging/usr/share/velmora/Parts Centre/Examples/full-adder.vlx" \
  --steps 1 --set A=1 --set Cin=1 --format csv
cpack --config build/CPackConfig.cmake -B build/package > /dev/null
package=$(ls build/package/velmora_*.deb)
dpkg-deb --info "$package" | grep -E '^ (Package|Version|Depends|Recommends):'
echo "$(dpkg-deb --contents "$package" | wc -l) entries in $(basename "$package")"
lintian --fail-on error "$package"

echo "== mutants of the library's chips"
# Every slip in a part's circuit must fail the part's vectors, unless it changes nothing seen.
if ! build/library/velmora-mutate-library --chips |
    xargs -P "$jobs" -n 1 build/library/velmora-mutate-library resources > build/mutants.log 2>&1; then
  grep -v "^  equivalent: " build/mutants.log | grep -v -E "^[0-9]+: .* 0 not caught$" || true
  echo "a mutant of a chip survives its vectors (build/mutants.log)"
  exit 1
fi
awk '/^[0-9]+: / { made += $2; caught += $4; equivalent += $9 }
     END { printf "%d mutants: %d caught by the vectors, %d judged equivalent\n", made, caught, equivalent }' \
  build/mutants.log

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_QT=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" -L core)

echo "== fuzzing"
fuzz_seconds=${VELMORA_FUZZ_SECONDS:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_QT=OFF
cmake --build build-fuzz -j "$jobs"
# No allocation stacks and a small quarantine: a fault is still caught, several times quicker.
export ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16:detect_leaks=1
for fuzzer in build-fuzz/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  cp -n "fuzz/seeds/${name%_fuzzer}"/* "$corpus"/
  echo "-- $name for ${fuzz_seconds}s"
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -max_len=65536 -artifact_prefix=build-fuzz/ \
      "$corpus" > "build-fuzz/$name.log" 2>&1; then
    tail -n 40 "build-fuzz/$name.log"
    echo "$name found a fault"
    exit 1
  fi
  grep -E '^Done' "build-fuzz/$name.log" |
    awk -v name="$name" '{ printf "%s: %d runs in %d s, %d per second\n", name, $2, $5, $2 / $5 }'
done

echo "== all tests passed"
