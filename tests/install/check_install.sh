#!/usr/bin/env bash
# Installs the built tree into a temporary prefix with `make install`, as the
# README says, and checks what a desktop needs: programs, library, menu
# entry, icons, file type with its magic, AppStream metadata, manual pages,
# user guide. Usage: check_install.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need_file() { [ -f "$prefix/$1" ] || fail "missing $1"; }

make -s -C "$source_dir" install BUILD="$build_dir" PREFIX="$prefix" >"$prefix/install.log" 2>&1 ||
  { cat "$prefix/install.log"; fail "make install"; exit 1; }

# The programs.
for program in vesk-editor vesk; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not an executable"
done
version=$(sed -n 's/.*kVersion = "\([0-9.]*\)".*/\1/p' "$build_dir/generated/Version.h")
[ "$("$prefix/bin/vesk-editor" --version)" = "vesk-editor $version" ] || fail "vesk-editor --version"
grep -q -- '--version' <<<"$("$prefix/bin/vesk-editor" --help)" || fail "vesk-editor --help"

# The sample library: every category of the sources, each with its pictures.
library=share/vesk-editor/Library
for category_dir in "$source_dir"/resources/library/*/; do
  category=$(basename "$category_dir")
  for script in "$category_dir"*.vsk; do
    need_file "$library/$category/$(basename "$script" .vsk)"
  done
done

# The menu entry.
desktop=share/applications/org.example.vesk.Editor.desktop
need_file "$desktop"
for line in 'Name=Vesk Editor' 'Exec=vesk-editor %f' 'Icon=vesk-editor' 'MimeType=application/x-vesk-project;'; do
  grep -qxF "$line" "$prefix/$desktop" || fail "$desktop lacks '$line'"
done
grep -q '^Categories=.*Graphics;' "$prefix/$desktop" || fail "$desktop is not in Graphics"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$prefix/$desktop" 2>&1) && [ -z "$report" ] || fail "desktop-file-validate: $report"
fi

# The icons: every size of the application and of the project file.
for size in 16 32 48 64 128 256; do
  for icon in apps/vesk-editor mimetypes/application-x-vesk-project; do
    png=share/icons/hicolor/${size}x${size}/$icon.png
    need_file "$png"
    [ -f "$prefix/$png" ] && { file "$prefix/$png" | grep -q "PNG image data, $size x $size" || fail "$png is not $size px"; }
  done
done
need_file share/icons/hicolor/scalable/apps/vesk-editor.svg
need_file share/icons/hicolor/scalable/mimetypes/application-x-vesk-project.svg

# The file type: glob and the package signature at offset 0.
mime=share/mime/packages/vesk-editor.xml
need_file "$mime"
grep -q 'comment>Vesk Editor project<' "$prefix/$mime" || fail "$mime comment"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
  grep -q 'application/x-vesk-project:\*\.vesk' "$prefix/share/mime/globs2" || fail "no *.vesk glob"
  grep -aq 'application/x-vesk-project' "$prefix/share/mime/magic" || fail "no magic"
  grep -aq 'VESK project    ' "$prefix/share/mime/magic" || fail "the magic is not the package signature"
fi

# AppStream metadata.
metainfo=share/metainfo/org.example.vesk.Editor.metainfo.xml
need_file "$metainfo"
grep -q "<release version=\"$version\"" "$prefix/$metainfo" ||
  fail "$metainfo does not name this release"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/$metainfo" || fail "appstreamcli validate"
fi

# Manual pages and the user guide.
need_file share/man/man1/vesk.1
need_file share/man/man1/vesk-editor.1
need_file share/doc/vesk-editor/user-guide.md
need_file share/doc/vesk-editor/docs/screenshot.png  # the guide shows it
need_file share/doc/vesk-editor/docs/export-1x-2x.png
grep -q '^## Install' "$prefix/share/doc/vesk-editor/user-guide.md" || fail "the user guide lacks the Install section"
if grep -q 'end of the user guide' "$prefix/share/doc/vesk-editor/user-guide.md"; then
  fail "the user guide holds the developer part"
fi

[ "$failures" -eq 0 ] && echo "install tree complete"
exit $((failures > 0))
