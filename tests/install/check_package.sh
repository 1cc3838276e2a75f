#!/usr/bin/env bash
# Makes the Debian package as `make package` does, into a temporary folder,
# and checks its fields and contents. Skipped (77) without dpkg-deb and
# dpkg-shlibdeps. Usage: check_package.sh BUILD_DIR
set -uo pipefail
build_dir=$1
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (package dpkg-dev)"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB -B "$out" --config "$build_dir/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$out"/vesk-editor_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$out/cpack.log"; echo "FAIL: no vesk-editor_*.deb"; exit 1; }

version=$(sed -n 's/.*kVersion = "\([0-9.]*\)".*/\1/p' "$build_dir/generated/Version.h")
[ "$(dpkg-deb -f "$deb" Package)" = vesk-editor ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
# Fields are read whole first: with pipefail, `grep -q` leaving a pipe early
# would fail the writer with SIGPIPE now and then.
description=$(dpkg-deb -f "$deb" Description)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'pictures, text and shapes' <<<"$description" || fail "description: $description"
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks the Qt libraries: $depends"
grep -q 'libqt6svg6' <<<"$depends" || fail "Depends lacks Qt SVG, which draws SVG logos: $depends"
for font in fonts-noto-color-emoji fonts-noto-cjk fonts-lohit-deva; do
  grep -q "$font" <<<"$depends" || fail "Depends lacks $font, which texts fall back to: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vesk-editor ./usr/bin/vesk ./usr/share/applications/org.example.vesk.Editor.desktop \
            ./usr/share/metainfo/org.example.vesk.Editor.metainfo.xml ./usr/share/mime/packages/vesk-editor.xml \
            ./usr/share/icons/hicolor/256x256/apps/vesk-editor.png ./usr/share/man/man1/vesk-editor.1 \
            ./usr/share/doc/vesk-editor/user-guide.md ./usr/share/vesk-editor/Library/; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") complete"
exit $((failures > 0))
