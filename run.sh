#!/usr/bin/env bash
# Builds Velmora (Release, in build-run/) and starts the editor from its program folder, the folder
# beside the executable that holds "Parts Centre", "Templates", "datasheets" and "help".
#   ./run.sh [circuit.vlx]
set -euo pipefail
cd "$(dirname "$0")"
source_dir=$(pwd)

# What building and running the editor need, and no more.
scripts/ensure-packages.sh cmake ninja-build g++ fonts-liberation qt6-base-dev qt6-svg-dev \
  libgl-dev qt6-qpa-plugins

circuit=()
if [ $# -gt 0 ]; then
  circuit=("$(realpath -m -- "$*")")
fi

# Warnings stay warnings here: a false alarm of the optimiser must not keep anyone from running it.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=OFF -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF
cmake --build build-run -j "$(nproc)" --target velmora

cd "$source_dir/build-run/app"
exec ./velmora "${circuit[@]}"
