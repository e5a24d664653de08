#!/bin/sh
# Mendloft restore kit installer. It unpacks the kit into one folder and writes nothing
# anywhere else:
#     sh _Mendloft_Installer.exe [FOLDER]
# FOLDER (default: ~/Mendloft) must not exist yet or be empty. Afterwards start the kit
# with FOLDER/bin/mendloft.
set -eu

payload_line=@PAYLOAD_LINE@

fail() {
    printf 'Mendloft installer: %s\n' "$1" >&2
    exit 1
}

case $# in
0) target=${HOME:?HOME is not set}/Mendloft ;;
1) target=$1 ;;
*) fail "usage: sh $0 [FOLDER]" ;;
esac
[ -n "$target" ] || fail "the folder name is empty"

if [ -e "$target" ] || [ -L "$target" ]; then
    [ -d "$target" ] && [ ! -L "$target" ] || fail "$target exists and is not a folder"
    [ -z "$(ls -A -- "$target")" ] || fail "$target is not empty; choose a new or empty folder"
else
    mkdir -p -- "$target" || fail "cannot make $target"
fi

# The archive holds only relative names below bin/, lib/ and share/; tar refuses names
# that climb out of the folder and does not restore owners.
tail -n "+$payload_line" -- "$0" |
    tar -xzf - -C "$target" --no-same-owner --no-overwrite-dir ||
    fail "the kit could not be unpacked into $target (is the disc readable?)"

printf 'Mendloft is installed in %s.\nStart it with: %s/bin/mendloft\n' "$target" "$target"
exit 0
