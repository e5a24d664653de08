#!/bin/sh
# Mendloft restore kit installer. It unpacks the kit into one folder and writes nothing
# anywhere else:
#     sh _Mendloft_Installer.exe [FOLDER]
# FOLDER (default: ~/Mendloft) must not exist yet or be empty. Afterwards start the kit
# with FOLDER/bin/mendloft. When the install fails (a damaged installer, a full disk, a
# folder that cannot be written, an interruption) it removes what it wrote: the folders it
# made and everything put into an empty FOLDER that was there before, never anything else.
set -eu

payload_line=@PAYLOAD_LINE@

# The topmost folder this run made ("" for none), and whether FOLDER was there before.
made=
existed=

say() {
    printf 'Mendloft installer: %s\n' "$1" >&2
}

fail() {
    say "$1"
    exit 1
}

# Removes what this run wrote; says so, or what is left.
remove_written() {
    if [ -n "$made" ]; then
        rm -rf -- "$made" 2>/dev/null || true
        if [ -e "$made" ] || [ -L "$made" ]; then
            say "what it wrote could not all be removed: remove $made by hand"
        else
            say "the folders it made were removed again"
        fi
    elif [ -n "$existed" ]; then
        left=
        for entry in "$target"/* "$target"/.[!.]* "$target"/..?*; do
            [ -e "$entry" ] || [ -L "$entry" ] || continue
            rm -rf -- "$entry" 2>/dev/null || true
            if [ -e "$entry" ] || [ -L "$entry" ]; then left=yes; fi
        done
        if [ -n "$left" ]; then
            say "what it wrote could not all be removed: empty $target by hand"
        else
            say "what it wrote into $target was removed again"
        fi
    fi
}

# Says why the install failed (and, indented, the messages that tell more), removes what
# it wrote and ends.
abort() {
    trap - HUP INT TERM
    say "$1"
    if [ -n "${2:-}" ]; then
        printf '%s\n' "$2" | sed '/^$/d; s/^/    /' >&2
    fi
    remove_written
    exit 1
}

# Makes the folder and each missing folder above it one at a time, so that only folders
# this run made are ever counted as its own.
make_folder() {
    parent=$(dirname -- "$1")
    if [ ! -e "$parent" ] && [ ! -L "$parent" ]; then
        make_folder "$parent" || return 1
    fi
    mkdir -- "$1" || return 1
    [ -n "$made" ] || made=$1
}

case $# in
0) target=${HOME:?HOME is not set}/Mendloft ;;
1) target=$1 ;;
*) fail "usage: sh $0 [FOLDER]" ;;
esac
[ -n "$target" ] || fail "the folder name is empty"

trap 'abort "the install was interrupted"' HUP INT TERM
if [ -e "$target" ] || [ -L "$target" ]; then
    [ -d "$target" ] && [ ! -L "$target" ] || fail "$target exists and is not a folder"
    listing=$(ls -A -- "$target") || fail "cannot read $target"
    [ -z "$listing" ] || fail "$target is not empty; choose a new or empty folder"
    existed=yes
else
    make_folder "$target" || abort "cannot make $target"
fi

# The archive holds only relative names below bin/, lib/ and share/; tar refuses names
# that climb out of the folder and does not restore owners. Its messages tell why it failed.
status=0
errors=$( { tail -n "+$payload_line" -- "$0" |
    LC_ALL=C tar -xzf - -C "$target" --no-same-owner --no-overwrite-dir; } 2>&1) || status=$?
if [ "$status" -gt 128 ]; then
    signal=$(kill -l "$status" 2>/dev/null) || signal=$((status - 128))
    errors="$errors
unpacking was stopped by signal $signal"
fi
if [ "$status" -ne 0 ]; then
    abort "the kit could not be unpacked into $target:" "${errors:-exit status $status}"
fi
if [ ! -f "$target/bin/mendloft" ] || [ ! -f "$target/lib/libdiscwright.so" ]; then
    abort "the installer holds no complete kit: it is damaged; copy it again"
fi
trap - HUP INT TERM

printf 'Mendloft is installed in %s.\nStart it with: %s/bin/mendloft\n' "$target" "$target"
exit 0
