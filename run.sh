#!/usr/bin/env bash
# Builds ABC Tamblo, installs it into the drive-C folder and starts it.
# Drive C is $TAMBLO_DRIVE_C, else ~/.local/share/abc-tamblo/drive_c.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}"

drive="${TAMBLO_DRIVE_C:-${XDG_DATA_HOME:-$HOME/.local/share}/abc-tamblo/drive_c}"
install_dir="$drive/qarvix"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target plimko plimko-notice plimko1 plimko2 plimko-video

# The sounds, words, pictures and videos; made again only when their sources change.
tree="$PWD/build-release/install-tree"
media/build-tree.sh "$tree"

mkdir -p "$install_dir"
install -m 755 build-release/src/plimko build-release/src/plimko-notice build-release/src/plimko1 build-release/src/plimko2 build-release/src/plimko-video "$install_dir/"
# The program's own recordings are replaced; word files and word media are
# only added, so a parent's words and the language setting survive a reinstall.
for d in wv ts gf; do mkdir -p "$install_dir/$d"; cp -r "$tree/$d/." "$install_dir/$d/"; done
for d in wd av; do mkdir -p "$install_dir/$d"; cp -r -n "$tree/$d/." "$install_dir/$d/"; done
cp "$tree/readme.txt" "$install_dir/"

echo "Installed in $install_dir"
exec "$install_dir/plimko"
