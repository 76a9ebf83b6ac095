#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user gets: the
# file layout, the desktop entry, file types and AppStream data (with their
# validators where installed), the programs' --help and --version with no
# display, a comparison of the installed examples, and DWG through the
# installed converter.
# Usage: install_layout.sh BUILD_DIR WORK_DIR VERSION SOURCE_DIR CORPUS_DIR
set -uo pipefail
build=$1 work=$2 version=$3 source_dir=$4 corpus=$5
id=io.github.selvane.Selvane
here=$(dirname "$0")
source "$here/install_checks.sh"

rm -rf "$work" && mkdir -p "$work" || exit 1
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }

# Exactly these files, apart from the converter's node_modules.
expected=(
  bin/selvane bin/selvane-convert bin/selvane-diff
  lib/selvane/dwg2dxf.mjs lib/selvane/package-lock.json lib/selvane/package.json
  share/applications/$id.desktop
  share/icons/hicolor/256x256/apps/$id.png
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/selvane-convert.1 share/man/man1/selvane-diff.1 share/man/man1/selvane.1
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
)
for f in "$source_dir"/examples/*.dxf; do expected+=("share/selvane/examples/${f##*/}"); done
check_file_list "$prefix" "${expected[@]}"
for program in selvane selvane-diff selvane-convert; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done
check_data_files "$prefix" "$version"
check_programs "$prefix" "$version"
check_dwg "$prefix" "$source_dir" "$corpus"
finish
