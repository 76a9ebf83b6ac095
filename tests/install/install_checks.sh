# Checks shared by the install and the package tests, sourced by both. Each
# check reports every fault it finds; finish exits 1 when there was one.
# Programs run with no display, no platform chosen, and a scratch home, so
# that neither the machine nor the user's settings play a part.

failures=0
fail() { echo "FAIL: $*"; ((failures++)); }
note() { echo "NOTE: $*"; }
finish() {
  ((failures == 0)) && { echo "all checks passed"; exit 0; }
  echo "$failures check(s) failed"
  exit 1
}

# run_quiet PROGRAM ARGS...: sets status, out and err.
run_quiet() {
  local home=$work/home
  mkdir -p "$home" && mkdir -m 700 -p "$home/runtime"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" \
          XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
          XDG_RUNTIME_DIR="$home/runtime" "$@" 2>"$work/stderr")
  status=$?
  err=$(<"$work/stderr")
}

# check_file_list PREFIX RELATIVE_PATH...: the prefix holds exactly these
# files (node_modules of the converter aside).
check_file_list() {
  local prefix=$1
  shift
  local want have
  want=$(printf '%s\n' "$@" | sort)
  have=$(cd "$prefix" && find . -path ./lib/selvane/node_modules -prune -o \
           \( -type f -o -type l \) -print | sed 's|^\./||' | sort)
  [[ $want == "$have" ]] ||
    fail "installed files differ from the expected list:"$'\n'"$(diff <(echo "$want") <(echo "$have"))"
}

# man_page FOLDER NAME: the path of a manual page as installed, plain or (in
# the Debian package) compressed.
man_page() {
  if [[ -f $1/$2.1 ]]; then echo "$1/$2.1"; else echo "$1/$2.1.gz"; fi
}

# The source of a manual page, plain or compressed.
man_source() { gzip -dcf "$1"; }

# The long options a manual page's OPTIONS section describes.
man_options() {
  man_source "$1" | sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' | sed 's/\\-/-/g' |
    grep -o -- '--[a-z][a-z-]*' | sort -u
}

# The long options that open a paragraph of the OPTIONS section (the line
# after .TP): each option the section describes must, or its text runs into
# the paragraph of the option before.
man_option_tags() {
  man_source "$1" | sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' | sed -n '/^\.TP/{n;p;}' | sed 's/\\-/-/g' |
    grep -o -- '--[a-z][a-z-]*' | sort -u
}

# check_data_files PREFIX VERSION
check_data_files() {
  local prefix=$1 version=$2 share=$1/share
  local desktop=$share/applications/$id.desktop metainfo=$share/metainfo/$id.metainfo.xml
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
  else
    note "desktop-file-validate is not installed (desktop-file-utils): not run"
  fi
  grep -qx 'Exec=selvane %F' "$desktop" || fail "the desktop entry does not open files as %F"
  grep -qx 'MimeType=image/vnd.dxf;image/vnd.dwg;' "$desktop" ||
    fail "the desktop entry does not name both file types"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"

  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
      fail "appstreamcli rejects the metainfo: $(<"$work/appstream.log")"
  else
    note "appstreamcli is not installed (appstream): not run"
  fi
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  local release
  release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
  [[ $release == "$version" ]] || fail "the metainfo's latest release is $release, not $version"

  local name page
  for name in selvane selvane-diff selvane-convert; do
    page=$(man_page "$share/man/man1" "$name")
    [[ -f $page ]] || { fail "no manual page $name.1"; continue; }
    man_source "$page" | grep -q "^\.TH .*\"Selvane $version\"" ||
      fail "$name.1 does not name version $version"
    [[ $(man_option_tags "$page") == "$(man_options "$page")" ]] ||
      fail "in $name.1 not every option opens its own paragraph (.TP):"$'\n'"$(
        diff <(man_option_tags "$page") <(man_options "$page"))"
    if command -v groff >/dev/null; then
      local warnings
      warnings=$(man_source "$page" | groff -man -ww -z -Tutf8 2>&1)
      [[ -z $warnings ]] || fail "groff warns about $name.1: $warnings"
    fi
  done

  # The PNG's header: width and height as 32-bit big-endian numbers.
  local size
  size=$(od -An -tu1 -j16 -N8 "$share/icons/hicolor/256x256/apps/$id.png" | tr -s ' ')
  [[ $size == " 0 0 1 0 0 0 1 0" ]] || fail "the PNG icon is not 256x256 (header:$size)"
  grep -q '<svg ' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon holds no <svg>"

  # The file types, compiled as the desktop does it.
  if command -v update-mime-database >/dev/null; then
    local mime=$work/mime
    mkdir -p "$mime/packages" && cp "$share/mime/packages/$id.xml" "$mime/packages/"
    XDG_DATA_HOME=$work update-mime-database "$mime" >"$work/mime.log" 2>&1 ||
      fail "update-mime-database rejects $id.xml: $(<"$work/mime.log")"
    [[ -s $work/mime.log ]] && fail "update-mime-database warns: $(<"$work/mime.log")"
    grep -qx '50:image/vnd.dxf:\*\.dxf' "$mime/globs2" || fail "no *.dxf glob for image/vnd.dxf"
    grep -qx '50:image/vnd.dwg:\*\.dwg' "$mime/globs2" || fail "no *.dwg glob for image/vnd.dwg"
    grep -aq 'AC10' "$mime/magic" || fail "no AC10 magic for DWG"
    grep -aq 'SECTION' "$mime/magic" || fail "no SECTION magic for DXF"
  else
    note "update-mime-database is not installed (shared-mime-info): file types not compiled"
  fi
}

# check_programs PREFIX VERSION: --help, --version and a comparison of the
# installed examples, with no display.
check_programs() {
  local prefix=$1 version=$2 bin=$1/bin man=$1/share/man/man1
  run_quiet "$bin/selvane" --version
  [[ $status == 0 && $out == "selvane $version" ]] ||
    fail "selvane --version: status $status, \"$out\" $err"
  run_quiet "$bin/selvane" --help
  [[ $status == 0 ]] || fail "selvane --help without a display: status $status $err"
  [[ $(grep -o -- '--[a-z][a-z-]*' <<<"$out" | sort -u) == "$(man_options "$(man_page "$man" selvane)")" ]] ||
    fail "selvane --help and selvane.1 list different options:"$'\n'"$out"
  run_quiet "$bin/selvane" --help-all
  [[ $status == 0 && $out == *--platform* ]] ||
    fail "selvane --help-all without a display: status $status $err"
  # Qt's own single-dash options pass (-reverse is not -r -e -v, the version).
  run_quiet env QT_QPA_PLATFORM=offscreen "$bin/selvane" --lang en -reverse a.dxf b.dxf c.dxf
  [[ $status == 1 && $err == *"only two drawings"* ]] ||
    fail "selvane -reverse with three drawings: status $status, expected 1: $out $err"
  run_quiet "$bin/selvane-diff" --version
  [[ $status == 0 && $out == "selvane-diff $version" ]] ||
    fail "selvane-diff --version: status $status, \"$out\" $err"
  run_quiet "$bin/selvane-diff" --help
  [[ $status == 0 ]] || fail "selvane-diff --help: status $status $err"
  [[ $(grep -o -- '--[a-z][a-z-]*' <<<"$out" | sort -u) == "$(man_options "$(man_page "$man" selvane-diff)")" ]] ||
    fail "selvane-diff --help and selvane-diff.1 list different options:"$'\n'"$out"

  local examples=$1/share/selvane/examples
  run_quiet "$bin/selvane-diff" "$examples/plan_rev_a.dxf" "$examples/plan_rev_b.dxf"
  [[ $status == 1 && $out == *total* ]] ||
    fail "selvane-diff on the installed examples: status $status, expected 1: $err"
}

# check_dwg PREFIX SOURCE_DIR CORPUS_DIR: the converter's module is installed
# when npm ci has put it in the source tree, and a DWG is compared through the
# installed converter, which must find its script from its own location.
check_dwg() {
  local prefix=$1 source_dir=$2 corpus=$3
  local module=node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js
  local dwg=$corpus/dwg/libredwg_ATMOS-DC22S_2007.dwg
  if [[ ! -f $source_dir/tools/converter/$module ]]; then
    note "tools/converter/node_modules is missing (npm ci): DWG not checked"
    [[ ! -e $prefix/lib/selvane/node_modules ]] || fail "node_modules installed without a source"
    return
  fi
  [[ -f $prefix/lib/selvane/$module ]] || fail "lib/selvane/$module is missing"
  # Only the runtime files of both readers (LibreDWG, and libdxfrw as fallback).
  local want have
  want=$(printf '%s\n' \
    @mlightcad/libdxfrw-web/COPYING @mlightcad/libdxfrw-web/README.md \
    @mlightcad/libdxfrw-web/dist/libdxfrw.js @mlightcad/libdxfrw-web/dist/libdxfrw.wasm \
    @mlightcad/libdxfrw-web/package.json @mlightcad/libredwg-web/README.md \
    @mlightcad/libredwg-web/package.json @mlightcad/libredwg-web/wasm/libredwg-web.js \
    @mlightcad/libredwg-web/wasm/libredwg-web.wasm | sort)
  have=$(cd "$prefix/lib/selvane/node_modules" && find . \( -type f -o -type l \) -print |
           sed 's|^\./||' | sort)
  [[ $want == "$have" ]] ||
    fail "installed node_modules differ from the expected list:"$'\n'"$(diff <(echo "$want") <(echo "$have"))"
  if [[ ! -f $dwg ]]; then
    note "no DWG drawing at $dwg: DWG through the installed converter not checked"
  elif ! command -v node >/dev/null; then
    note "node is not installed: DWG through the installed converter not checked"
  else
    run_quiet "$prefix/bin/selvane-diff" "$dwg" "$dwg"
    [[ $status == 0 ]] ||
      fail "installed selvane-diff on one DWG twice: status $status, expected 0: $err"
  fi
}
