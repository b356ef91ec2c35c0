#!/usr/bin/env bash
# check-layers.sh [SOURCE_ROOT]
# Fails when a layer includes a layer above it, when a private detail/ header is included from outside
# its folder, or when project code calls the C library's random generator or sets the locale from the
# environment.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
status=0

# layer, then the folders it must not include
rules=(
  "platform:engine/ model/ services/ runtime/ player/"
  "engine:model/ services/ runtime/ player/ box2d/"
  "model:services/ runtime/ player/"
  "services:runtime/ player/"
  "runtime:player/"
)
for rule in "${rules[@]}"; do
  layer=${rule%%:*}
  for banned in ${rule#*:}; do
    hits=$(grep -rn --include='*.h' --include='*.cpp' -E "#include [<\"]${banned}" "$layer" 2>/dev/null)
    if [ -n "$hits" ]; then
      echo "$layer/ must not include $banned:"
      echo "$hits"
      status=1
    fi
  done
done

# A detail/ header belongs to the folder that holds it.
while IFS= read -r line; do
  file=${line%%:*}
  header=$(echo "$line" | sed -E 's/.*#include "([^"]+)".*/\1/')
  owner=${header%/detail/*}
  case "$file" in
    "$owner"/*) ;;
    *) echo "private header included from outside its folder: $line"; status=1 ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' -E '#include "[^"]+/detail/' platform engine model services runtime player tools tests benchmarks 2>/dev/null)

hits=$(grep -rn --include='*.h' --include='*.cpp' -E '(^|[^A-Za-z_0-9.>])(std::|::)?s?rand[[:space:]]*\(' \
  platform model services runtime player 2>/dev/null | grep -v -E '^\S+:[0-9]+:\s*//')
if [ -n "$hits" ]; then
  echo "use kxRand()/kxSrand(), not the C library's generator:"
  echo "$hits"
  status=1
fi

hits=$(grep -rn --include='*.h' --include='*.cpp' -E 'setlocale[[:space:]]*\([^,]*,[[:space:]]*""' \
  platform engine model services runtime player 2>/dev/null)
if [ -n "$hits" ]; then
  echo "numbers are read and written in the C locale; never take the locale from the environment:"
  echo "$hits"
  status=1
fi

[ $status -eq 0 ] && echo "layers ok"
exit $status
