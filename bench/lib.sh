# shellcheck shell=bash
# Set-up shared by the run-* benchmark scripts; sourced, never run on its own.
#
# Sourcing it moves to the project's top folder ($bench_top), so build and
# corpus folders given as relative paths are relative to that folder, and
# makes a scratch folder ($work) that goes away when the script exits.

bench_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$bench_top" || exit 1

# Folders removed when the script exits, however it exits; a script adds its own.
bench_remove_on_exit=()
trap 'rm -rf -- "${bench_remove_on_exit[@]}"' EXIT
work=$(mktemp -d)
bench_remove_on_exit+=("$work")

bench_die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# bench_build BUILD_DIR TARGET...: configures BUILD_DIR with the "default"
# preset the first time, then builds the targets in it.
bench_build() {
    local build_dir=$1
    shift
    [[ -f $build_dir/build.ninja ]] || cmake --preset default -B "$build_dir" >/dev/null
    cmake --build "$build_dir" --target "$@"
}

# bench_corpus MAKE_CORPUS DIR [FILES MEGABYTES]: makes sure DIR holds a whole
# corpus from this version of the generator (of that size, when given), and
# writes one when it does not. make-corpus leaves its marker only after the
# last file; the marker names the size, the seed and the generator version.
bench_corpus() {
    local make_corpus=$1 corpus=$2 files=${3:-} megabytes=${4:-}
    local marker=$corpus/.corpus-complete generator
    generator=$("$make_corpus" --version | awk '{ print $NF }')
    if [[ -f $marker ]] && grep -qx \
        "files=${files:-[0-9]*} megabytes=${megabytes:-[0-9]*} seed=[0-9]* generator=$generator" \
        "$marker"; then
        return 0
    fi
    # Only the default corpus folder, or one make-corpus wrote, is ever emptied.
    if [[ -d $corpus && -n $(ls -A "$corpus") && ! -f $marker &&
        ! $corpus -ef $bench_top/bench/corpus ]]; then
        bench_die "$corpus holds files that make-corpus did not write; choose another corpus folder"
    fi
    echo "Generating the corpus in $corpus"
    rm -rf -- "$corpus"
    local size=()
    [[ -z $files ]] || size+=(--files "$files")
    [[ -z $megabytes ]] || size+=(--megabytes "$megabytes")
    "$make_corpus" "$corpus" "${size[@]}"
}

# bench_file_list CORPUS LIST: writes the corpus's .eml files to LIST, one a
# line, in byte order.
bench_file_list() {
    find "$1" -type f -name '*.eml' | LC_ALL=C sort >"$2"
}

# bench_warm LIST: reads every listed file once, so the timed runs all start
# with the files in the page cache.
bench_warm() {
    xargs -d '\n' -a "$1" cat >/dev/null
}

# bench_mean CSV NAME: the mean time in seconds of the command hyperfine ran
# under NAME (--export-csv).
bench_mean() {
    awk -F, -v name="$2" '$1 == name { print $2 }' "$1"
}

# bench_ratio CSV A B [FORMAT]: mean time of A over mean time of B.
bench_ratio() {
    awk -F, -v a="$2" -v b="$3" -v format="${4:-%.2f}" \
        '$1 == a { ta = $2 } $1 == b { tb = $2 } END { printf format, ta / tb }' "$1"
}

# bench_peak_kib COMMAND...: runs the command (its output dropped) and prints
# its peak resident memory in KiB.
bench_peak_kib() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }'
}

# bench_rg_pattern FILE: writes the ripgrep pattern that finds the addresses
# corvina-extract finds to FILE (for rg -P --no-pcre2-unicode -f FILE).
#
# A piece is a maximal run of bytes that are not delimiters: the 27 folded
# punctuation characters , ! " # $ % & ' ( ) * / : ; < = > ? [ \ ] ^ ` { | } ~
# and CR, LF, tab and space. A piece is reported when, less one final ".", it
# is a whole address of the form local@label.label...letters. Square brackets
# are delimiters, so the bracketed address forms can never be part of a piece.
# The look-behind and look-ahead pin the match to the piece's bounds; they need
# ripgrep's PCRE2 engine (-P). Without Unicode mode every byte >= 0x80 is an
# ordinary non-delimiter byte, as it is for corvina-extract. One difference is
# left: corvina-extract passes over pieces longer than 32767 bytes, which this
# pattern does not; the generated corpus holds no such address.
bench_rg_pattern() {
    local delimiters='\x0A\x09\x0D\x20-\x2A\x2C\x2F\x3A-\x3F\x5B-\x5E\x60\x7B-\x7E'
    printf '%s\n' "(?<![^${delimiters}])[A-Za-z0-9_-][A-Za-z0-9_.-]*@(?:[A-Za-z0-9-]+\\.)+[A-Za-z]{2,}(?=\\.?(?:[${delimiters}]|\$))" >"$1"
}
