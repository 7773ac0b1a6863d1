#!/usr/bin/env bash
# Builds Velmora and runs every test: first the check that includes run down the layers and that
# the sources are laid out as .clang-format says, then a normal build in build/, then the
# sanitizer build (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) in build-asan/ for
# the core suites, which need no Qt; the Qt suites run in the normal build on the offscreen
# platform. Last, the fuzzers. Every phase is timed and the times are listed at the end.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)

phase_names=()
phase_seconds=()
phase_running=""
script_start=$(date +%s)
phase_start=$script_start
# Ends the phase that is running, if any, and starts the one named, if any.
phase() {
  local now
  now=$(date +%s)
  if [ -n "$phase_running" ]; then
    phase_names+=("$phase_running")
    phase_seconds+=($((now - phase_start)))
  fi
  phase_running=${1:-}
  phase_start=$now
  if [ -n "$phase_running" ]; then echo "== $phase_running"; fi
}
minutes() { printf '%-20s %4d:%02d\n' "$1" $(($2 / 60)) $(($2 % 60)); }
print_times() {
  phase
  printf '\n%-20s %7s\n' phase "m:ss"
  local i
  for i in "${!phase_names[@]}"; do minutes "${phase_names[$i]}" "${phase_seconds[$i]}"; done
  minutes total $(($(date +%s) - script_start))
}
trap print_times EXIT

phase packages
scripts/ensure-packages.sh cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-dev python3 fonts-liberation qt6-base-dev qt6-svg-dev libgl-dev xvfb xauth \
  poppler-utils libxml2-utils perl gtkwave dpkg-dev lintian clang-format iverilog yosys \
  qt6-l10n-tools qt6-translations-l10n

phase "layers and layout"
scripts/check-layers
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

phase build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON
cmake --build build -j "$jobs"

phase ctest
(cd build && ctest --output-on-failure -j "$jobs")

phase "install and package"
# Installed into a staging folder as a package would lay it out, then packed and checked.
staging=build/staging
rm -rf "$staging" build/package
DESTDIR="$PWD/$staging" cmake --install build --prefix /usr > /dev/null
for file in bin/velmora bin/velmora-cli "share/velmora/Parts Centre/Gates/7400.vlx" \
    "share/velmora/Parts Centre/Examples/counter.vlx" share/velmora/Templates/README.txt \
    share/velmora/datasheets/7400.htm share/velmora/help/index.htm \
    share/velmora/translations/velmora_de.qm \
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

phase mutants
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

phase "sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_QT=OFF
cmake --build build-asan -j "$jobs" --target velmora_suites

phase "sanitizer tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs" -L core)

phase "fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_QT=OFF
cmake --build build-fuzz -j "$jobs" --target velmora_fuzzers

phase fuzzing
fuzz_seconds=${VELMORA_FUZZ_SECONDS:-60}
# Each fuzzer runs on one core for the whole time, whatever the machine: more cores only let
# more of them run at once.
fuzz_jobs=$((jobs < 6 ? jobs : 6))
# No allocation stacks and a small quarantine: a fault is still caught, several times quicker.
export ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16:detect_leaks=1
fuzzers=(build-fuzz/fuzz/*_fuzzer)
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  mkdir -p "build-fuzz/corpus/$name"
  cp -n "fuzz/seeds/${name%_fuzzer}"/* "build-fuzz/corpus/$name"/
  rm -f "build-fuzz/$name.failed"
done
echo "-- ${#fuzzers[@]} fuzzers for ${fuzz_seconds}s each, $fuzz_jobs at a time"
printf '%s\n' "${fuzzers[@]}" | xargs -P "$fuzz_jobs" -I '{}' sh -c '
  name=$(basename "$1")
  "$1" -max_total_time="$2" -max_len=65536 -artifact_prefix=build-fuzz/ \
    "build-fuzz/corpus/$name" > "build-fuzz/$name.log" 2>&1 || touch "build-fuzz/$name.failed"' \
  sh '{}' "$fuzz_seconds"
fault=0
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  if [ -e "build-fuzz/$name.failed" ]; then
    tail -n 40 "build-fuzz/$name.log"
    echo "$name found a fault"
    fault=1
    continue
  fi
  grep -E '^Done' "build-fuzz/$name.log" |
    awk -v name="$name" '{ printf "%s: %d runs in %d s, %d per second\n", name, $2, $5, $2 / $5 }'
done
[ $fault -eq 0 ]

phase
echo "== all tests passed"
