#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user gets: the
# file layout, the desktop entry, file types and AppStream data (with their
# validators where installed), the programs' --help and --version with no
# display, a comparison of the installed examples, and DWG through the
# installed converter, which must find its script from its own location.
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
  share/man/man1/selvane-diff.1 share/man/man1/selvane.1
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
)
for f in "$source_dir"/examples/*.dxf; do expected+=("share/selvane/examples/${f##*/}"); done
check_file_list "$prefix" "${expected[@]}"
for program in selvane selvane-diff selvane-convert; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done
check_data_files "$prefix" "$version"
check_programs "$prefix" "$version" "$work"

# The converter's module is installed when npm ci has put it in the source
# tree; DWG is checked through it when a DWG drawing is at hand.
module=node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js
dwg=$corpus/dwg/libredwg_ATMOS-DC22S_2007.dwg
if [[ -f $source_dir/tools/converter/$module ]]; then
  [[ -f $prefix/lib/selvane/$module ]] || fail "lib/selvane/$module is missing"
  if [[ ! -f $dwg ]]; then
    note "no DWG drawing at $dwg: DWG through the installed converter not checked"
  elif ! command -v node >/dev/null; then
    note "node is not installed: DWG through the installed converter not checked"
  else
    run_quiet "$prefix/bin/selvane-diff" "$dwg" "$dwg"
    [[ $status == 0 ]] ||
      fail "installed selvane-diff on one DWG twice: status $status, expected 0: $err"
  fi
else
  note "tools/converter/node_modules is missing (npm ci): DWG not checked"
  [[ ! -e $prefix/lib/selvane/node_modules ]] || fail "node_modules installed without a source"
fi

finish
