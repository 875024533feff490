#!/usr/bin/env bash
# Installs what is needed, builds the program, prepares a data folder and starts Tallybrook in it.
# Usage: scripts/run.sh [data folder]   (default: $HOME/Tallybrook)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$HOME/Tallybrook}"

bash "$here/scripts/setup.sh"
build="${TB_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target tallybrook tb_template $( [ -f "$here/src/lockwright/CMakeLists.txt" ] && echo lockwright )

mkdir -p "$data/Help" "$data/Styles"
# Help pages and styles are refreshed from the program's own copies; the users' folders are never touched.
cp -f "$here"/data/Help/* "$data/Help/" 2>/dev/null || true
cp -f "$here"/data/Styles/* "$data/Styles/" 2>/dev/null || true
"$build/src/app/tb_template" "$data/Tallybrook2.MDB"
if [ -x "$build/src/lockwright/lockwright" ]; then cp -f "$build/src/lockwright/lockwright" "$data/lockwright"; fi

cd "$data"
exec "$build/src/app/tallybrook"
