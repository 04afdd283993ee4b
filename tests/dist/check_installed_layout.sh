#!/usr/bin/env bash
# Installs the build into a staging folder as a package would (prefix /usr)
# and checks the result as a desktop sees it: where each file lands, the
# .desktop and metainfo files by their validators, the icon sizes, the manual
# pages, and the installed window started offscreen finding the installed
# samples.
# Usage: check_installed_layout.sh BUILD_DIR SOURCE_DIR APP_ID PROBE
set -euo pipefail
build=$1 source=$2 id=$3 probe=$4

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [[ -f $usr/$1 ]] || fail "not installed: /usr/$1"; }

# The programs in bin, and no folder of data beside them.
expect_file bin/corvina
expect_file bin/corvina-extract
folders=$(find "$usr/bin" -mindepth 1 -type d)
[[ -z $folders ]] || fail "folders in /usr/bin: ${folders//$stage/}"

# The samples, every one of them, in the shared data folder.
(cd "$source/samples" && find . -type f | sort) > "$stage/samples.expected"
(cd "$usr/share/corvina/Samples" 2>/dev/null && find . -type f | sort) > "$stage/samples.installed" || true
cmp -s "$stage/samples.expected" "$stage/samples.installed" ||
    fail "the installed samples differ: $(diff "$stage/samples.expected" "$stage/samples.installed" | tr '\n' ' ')"

# Menu entry and software-centre description, as their validators see them.
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
expect_file "$desktop"
expect_file "$metainfo"
desktop-file-validate "$usr/$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net "$usr/$metainfo" >"$stage/appstream.out" 2>&1 ||
    fail "appstreamcli refused $metainfo: $(cat "$stage/appstream.out")"
grep -qx "Icon=$id" "$usr/$desktop" || fail "$desktop names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/$metainfo" ||
    fail "$metainfo launches another desktop file"
grep -q '<screenshot type="default">' "$usr/$metainfo" || fail "$metainfo has no screenshot"
grep -q '<release version=' "$usr/$metainfo" || fail "$metainfo has no release notes"

# The icon: the SVG and each PNG size, each as large as its folder says.
expect_file "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$id.png
    expect_file "$png"
    [[ -f $usr/$png ]] || continue
    read -r width height < <(python3 -c '
import struct, sys
with open(sys.argv[1], "rb") as f: head = f.read(24)
print(*struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else (0, 0))' "$usr/$png")
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
done

# Both manual pages, rendered without a complaint.
for page in corvina corvina-extract; do
    file=share/man/man1/$page.1
    expect_file "$file"
    [[ -f $usr/$file ]] || continue
    warnings=$(MANWIDTH=80 man --warnings -l "$usr/$file" 2>&1 >/dev/null || true)
    [[ -z $warnings ]] || fail "man $page: $warnings"
done

# The menu entry's command started offscreen: the installed program records
# the installed samples as its sample list at its first start.
exec_line=$(sed -n 's/^Exec=//p' "$usr/$desktop")
program=$usr/bin/${exec_line%% *}
if [[ -x $program ]]; then
    if "$probe" "$program" | sort > "$stage/samples.recorded"; then
        (cd "$usr/share/corvina/Samples" && find "$PWD" -maxdepth 1 -type f | sort) > "$stage/samples.present"
        cmp -s "$stage/samples.present" "$stage/samples.recorded" ||
            fail "the installed program recorded other samples: $(diff "$stage/samples.present" "$stage/samples.recorded" | tr '\n' ' ')"
    else
        fail "the installed program did not start and record its samples"
    fi
else
    fail "the menu entry runs $exec_line, which is not installed"
fi

# The command line reads the installed samples.
"$usr/bin/corvina-extract" --no-progress "$usr/share/corvina/Samples" >/dev/null ||
    fail "corvina-extract found no address in the installed samples"

if ((failures)); then
    echo "$failures check(s) of the installed layout failed" >&2
    exit 1
fi
echo "installed layout: all checks passed"
