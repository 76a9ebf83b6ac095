#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks its control fields
# and file list, has lintian check it against Debian's policy, unpacks it into
# a scratch root and runs the programs there.
# Usage: deb_package.sh BUILD_DIR WORK_DIR VERSION SOURCE_DIR CORPUS_DIR   (exit 77: skipped)
set -uo pipefail
build=$1 work=$2 version=$3 source_dir=$4 corpus=$5
id=io.github.selvane.Selvane
here=$(dirname "$0")
source "$here/install_checks.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev, lintian)"; exit 77; }
done

rm -rf "$work" && mkdir -p "$work" || exit 1
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/selvane_${version}-1_${arch}.deb
[[ -f $deb ]] || { ls "$work"; fail "no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == selvane ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version-1" ]] || fail "Version is $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is $(field Architecture)"
[[ $(field Section) == graphics ]] || fail "Section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
# The summary, then the long description indented by one space.
description=$(field Description)
[[ $(head -1 <<<"$description") == "compare two revisions of a 2-D CAD drawing" ]] ||
  fail "the description's summary is \"$(head -1 <<<"$description")\""
[[ $(sed -n 2p <<<"$description") == " Selvane shows"* ]] ||
  fail "the long description does not start \" Selvane shows\": $description"
# The Qt libraries the programs link, the Japanese font the views use for
# texts, and Node.js for DWG.
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 fonts-ipafont-gothic nodejs; do
  grep -qx -- "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

# Everything under /usr, in the installed layout.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$listing" | grep -vx '\./' | grep -vx '\./usr/')
[[ -z $outside ]] || fail "files outside /usr: $outside"
for path in usr/bin/selvane usr/bin/selvane-diff usr/bin/selvane-convert \
    usr/lib/selvane/dwg2dxf.mjs usr/share/applications/$id.desktop \
    usr/share/mime/packages/$id.xml usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/man/man1/selvane.1.gz usr/share/man/man1/selvane-diff.1.gz \
    usr/share/man/man1/selvane-convert.1.gz usr/share/doc/selvane/copyright \
    usr/share/doc/selvane/changelog.Debian.gz usr/share/lintian/overrides/selvane \
    usr/share/selvane/examples/plan_rev_a.dxf; do
  grep -qx "\./$path" <<<"$listing" || fail "the package lacks /$path"
done

# Debian's policy: no error or warning (its informational notes aside). Run
# as root it says it should not be; that line is no finding.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian finds faults in the package:"$'\n'"$(grep -v 'running with root privileges' "$work/lintian.log")"

# The copyright file names every bundled JavaScript package, in a paragraph
# of its own files.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/selvane/copyright)
for package in $(grep -o '^\./usr/lib/selvane/node_modules/\(@[^/]*/\)\?[^/@][^/]*/package\.json$' <<<"$listing"); do
  package=${package#./}
  grep -qxF "Files: ${package%package.json}*" <<<"$copyright" ||
    fail "the copyright file has no paragraph for ${package%/package.json}"
done

# Unpacked anywhere, the programs run and find their converter and its DWG
# reader.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
check_data_files "$work/root/usr" "$version"
check_programs "$work/root/usr" "$version"
check_dwg "$work/root/usr" "$source_dir" "$corpus"
finish
