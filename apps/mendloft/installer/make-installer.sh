#!/bin/sh
# Builds the restore kit's self-extracting installer: the header script followed by a
# gzip'd tar of the kit's folder (bin/mendloft, lib/libdiscwright.so, share/vorkan2/icons).
# usage: make-installer.sh HEADER MENDLOFT LIBRARY ICON_FOLDER OUTPUT [STRIP]
set -eu

header=$1 kit=$2 library=$3 icons=$4 output=$5 strip=${6:-}

stage=$(mktemp -d)
trap 'rm -rf -- "$stage"' EXIT
mkdir -p "$stage/bin" "$stage/lib" "$stage/share/vorkan2"
cp -- "$kit" "$stage/bin/mendloft"
cp -- "$library" "$stage/lib/libdiscwright.so"
cp -R -- "$icons" "$stage/share/vorkan2/icons"
# Debug information only makes the disc's copy larger.
if [ -n "$strip" ]; then
    "$strip" --strip-debug "$stage/bin/mendloft" "$stage/lib/libdiscwright.so"
fi
chmod 0755 "$stage/bin/mendloft" "$stage/lib/libdiscwright.so"

lines=$(wc -l <"$header")
sed "s/@PAYLOAD_LINE@/$((lines + 1))/" "$header" >"$output.part"
tar -czf - --owner=0 --group=0 --numeric-owner -C "$stage" bin lib share >>"$output.part"
chmod 0755 "$output.part"
mv -f -- "$output.part" "$output"
