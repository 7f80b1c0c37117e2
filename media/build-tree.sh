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
  festival festvox-us-slt-hts flite
  fluidsynth fluid-soundfont-gm
  sox ffmpeg
  python3 python3-numpy python3-pil
  fonts-noto-color-emoji fonts-dejavu-core
)

ensure_packages() {
  local missing=() p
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
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/gen/maketree.py" "$here/data" "$new" "$work"
echo "$hash" >"$new/$stamp_name"
rm -rf "$out"
mv "$new" "$out"
