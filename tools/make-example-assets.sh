#!/usr/bin/env bash
# make-example-assets.sh [--build-dir DIR] [--no-build] [--out DIR]
# Regenerates every binary asset of the example game from its sources in
# examples/lantern-run/source/: builds artgen, atlaspack and fontmake (in DIR, by default
# build/tools, a plain build of its own), draws the pictures, packs the atlases, renders the fonts,
# synthesises the sounds and writes them, named by the model ids of source/ids.tsv, into the game
# folder (by default examples/lantern-run/, or the --out folder), where the player reads them:
#   data/atlases/atlas_ID<id>.plist + .png     data/fonts/KXModelFont_ID<id>.fnt + .png
#   data/images/, data/effects/ KXModelSprite_ID<id>.png    data/sounds/KXModelSound_ID<id>.<ext>
#   data/fx/lightMap.png, trailMap.png, flagMap.png          icon.ico, Default.png (the loading cover)
# and, for the document tool, generated/frames/<atlas>.tsv (each frame's numbers for its sprite model)
# and generated/assets.tsv (index of everything). Those asset folders and files are emptied first; the
# game document beside them in data/ (tools/make-example-document.sh) is left alone.
# --no-build uses the tools already in DIR. The outputs are the same bytes on every run.
set -euo pipefail
# One collation for globs, sort and comm, so the index lists files in the same order everywhere.
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)
source_dir="$top/examples/lantern-run/source"
build="$top/build/tools"
out="$top/examples/lantern-run"
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: make-example-assets.sh [--build-dir DIR] [--no-build] [--out DIR]" >&2; exit 2 ;;
  esac
done
fail() { echo "make-example-assets.sh: $*" >&2; exit 1; }

if [ $do_build -eq 1 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP_BUILD_TESTS=OFF \
    -DGP_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target artgen atlaspack fontmake >/dev/null
fi
for tool in artgen atlaspack fontmake; do
  [ -x "$build/tools/$tool" ] || fail "$build/tools/$tool is missing (build it, or leave out --no-build)"
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/art" "$stage/sounds"

# The id of a kind and name from ids.tsv, or a failure naming what is missing.
ids="$source_dir/ids.tsv"
id_of() {
  local found
  found=$(awk -F'\t' -v k="$1" -v n="$2" '$1 == k && $2 == n { print $3 }' "$ids")
  [ -n "$found" ] || fail "$ids: no id for $1 $2"
  echo "$found"
}
# Lines of a source table without comments and blank lines.
rows() { grep -v -E '^[[:space:]]*(#|$)' "$1"; }

"$build/tools/artgen" "$stage/art"
"$top/tools/sounds/make-sounds.sh" "$stage/sounds"

asset_folders=(data/atlases data/images data/effects data/fonts data/sounds data/fx)
for folder in "${asset_folders[@]}"; do rm -rf "${out:?}/$folder"; done
rm -rf "$out/generated" "$out/icon.ico" "$out/Default.png"
for folder in "${asset_folders[@]}"; do mkdir -p "$out/$folder"; done
mkdir -p "$out/generated/frames"
index="$out/generated/assets.tsv"
printf 'kind\tname\tid\tfile\tframe\n' >"$index"

# Every drawn picture goes somewhere exactly once.
used="$stage/used.txt"
: >"$used"

awk -F'\t' '$1 == "sprite" { print $2 "\tKXModelSprite_ID" $3 }' "$ids" >"$stage/frame-names.txt"
for manifest in "$source_dir"/atlases/*.atlas; do
  atlas=$(basename "$manifest" .atlas)
  atlas_id=$(id_of atlas "$atlas")
  while IFS=$'\t ' read -r name _; do
    case "$name" in @*) continue ;; esac
    sprite_id=$(id_of sprite "$name")
    echo "$name" >>"$used"
    printf 'sprite\t%s\t%s\tdata/atlases/atlas_ID%s.plist\tKXModelSprite_ID%s\n' "$name" "$sprite_id" "$atlas_id" \
      "$sprite_id" >>"$index"
  done < <(rows "$manifest")
  "$build/tools/atlaspack" --root "$stage/art" --names "$stage/frame-names.txt" --table "$out/generated/frames/$atlas.tsv" \
    "$manifest" "$out/data/atlases/atlas_ID$atlas_id"
  printf 'atlas\t%s\t%s\tdata/atlases/atlas_ID%s.plist\t\n' "$atlas" "$atlas_id" "$atlas_id" >>"$index"
done

while IFS=$'\t' read -r name folder; do
  case "$folder" in images | effects) ;; *) fail "$source_dir/images.tsv: $name: the folder is images or effects" ;; esac
  sprite_id=$(id_of sprite "$name")
  [ -f "$stage/art/$name.png" ] || fail "$source_dir/images.tsv: artgen drew no $name"
  cp "$stage/art/$name.png" "$out/data/$folder/KXModelSprite_ID$sprite_id.png"
  grep -qx "$name" "$used" || echo "$name" >>"$used"
  printf 'image\t%s\t%s\tdata/%s/KXModelSprite_ID%s.png\t\n' "$name" "$sprite_id" "$folder" "$sprite_id" >>"$index"
done < <(rows "$source_dir/images.tsv")

while IFS=$'\t' read -r name file; do
  [ -f "$stage/art/$name.png" ] || fail "$source_dir/fx.tsv: artgen drew no $name"
  cp "$stage/art/$name.png" "$out/data/fx/$file"
  echo "$name" >>"$used"
  printf 'fx\t%s\t\tdata/fx/%s\t\n' "$name" "$file" >>"$index"
done < <(rows "$source_dir/fx.tsv")

unused=$(tail -n +2 "$stage/art/art.tsv" | cut -f1 | sort | comm -23 - <(sort -u "$used"))
[ -z "$unused" ] || fail "pictures that no manifest, images.tsv or fx.tsv uses: $(echo $unused)"

cp "$stage/art/icon.ico" "$out/icon.ico"
printf 'icon\ticon\t\ticon.ico\t\n' >>"$index"
# The loading screen's cover, found like the icon in the game folder's root.
cp "$stage/art/Default.png" "$out/Default.png"
printf 'cover\tDefault\t\tDefault.png\t\n' >>"$index"

while IFS=$'\t' read -r name font size outline width; do
  font_id=$(id_of font "$name")
  [ -f "$font" ] || fail "$source_dir/fonts.tsv: $font is missing (scripts/install-deps.sh installs it)"
  "$build/tools/fontmake" --font "$font" --size "$size" --outline "$outline" --width "$width" \
    "$out/data/fonts/KXModelFont_ID$font_id"
  printf 'font\t%s\t%s\tdata/fonts/KXModelFont_ID%s.fnt\t\n' "$name" "$font_id" "$font_id" >>"$index"
done < <(rows "$source_dir/fonts.tsv")

for file in "$stage"/sounds/*; do
  base=$(basename "$file")
  name=${base%.*}
  extension=${base##*.}
  sound_id=$(id_of sound "$name")
  cp "$file" "$out/data/sounds/KXModelSound_ID$sound_id.$extension"
  printf 'sound\t%s\t%s\tdata/sounds/KXModelSound_ID%s.%s\t\n' "$name" "$sound_id" "$sound_id" "$extension" >>"$index"
done
