#!/usr/bin/env bash
# Makes the install tree (wv, ts, gf, wd, av, readme.txt) in OUTDIR.
#
#   media/build-tree.sh OUTDIR
#
# Does nothing when OUTDIR was made from the same media sources: a stamp in
# OUTDIR holds a hash of everything under media/. The tree is built beside
# OUTDIR and moved into place only when complete, so a failed build never
# leaves half a tree behind a valid stamp. MEDIA_JOBS sets the number of
# parallel jobs (default: the cores this process may use).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?usage: build-tree.sh OUTDIR}"
out="${out%/}"
stamp_name=".media-stamp"

# Debian packages the generator runs.
packages=(
  flite
  fluidsynth fluid-soundfont-gm
  sox ffmpeg
  python3 python3-numpy python3-pil
  librsvg2-bin fonts-dejavu-core
)

# The word pictures' artwork: Noto Emoji as SVG drawings, from the npm registry,
# pinned by version and checksum.
emoji_package="@svgmoji/noto@3.2.0"
emoji_tarball="svgmoji-noto-3.2.0.tgz"
emoji_sha1="ff99dc95f2d098050d9d19696d019fe22677760b"

ensure_packages() {
  local missing=() p
  command -v npm >/dev/null || packages+=(npm)
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "build-tree: installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # A fresh machine may have no package lists yet: update once and try again.
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2 ||
    { "${sudo[@]}" apt-get update -qq >&2 &&
      DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2; }
}

# Fetches the emoji artwork into $1 (sprites/all.svg and LICENSE).
fetch_emoji() {
  local dir=$1
  mkdir -p "$dir"
  (cd "$dir" && npm pack --silent "$emoji_package" >/dev/null)
  echo "$emoji_sha1  $dir/$emoji_tarball" | sha1sum -c --quiet - ||
    { echo "build-tree: $emoji_package does not match its checksum" >&2; return 1; }
  tar -xzf "$dir/$emoji_tarball" -C "$dir" --strip-components=1 package/sprites/all.svg package/LICENSE
}

sources_hash() {
  (cd "$here" && find . -type f ! -name '*.pyc' ! -path '*/__pycache__/*' -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -d' ' -f1
}

hash="$(sources_hash)"
if [ -f "$out/$stamp_name" ] && [ "$(cat "$out/$stamp_name")" = "$hash" ]; then
  exit 0
fi

ensure_packages

new="$out.new.$$"
work="$out.work.$$"
trap 'rm -rf "$new" "$work"' EXIT
rm -rf "$new" "$work"
mkdir -p "$new" "$work"
echo "build-tree: making the install tree in $out" >&2
fetch_emoji "$work/emoji"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/gen/maketree.py" "$here/data" "$new" "$work" "$work/emoji"
echo "$hash" >"$new/$stamp_name"
rm -rf "$out"
mv "$new" "$out"
