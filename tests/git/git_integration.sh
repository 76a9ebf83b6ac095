#!/usr/bin/env bash
# Both programs as git runs them, in a scratch repository holding two
# revisions of the bundled example drawing: `git diff` with selvane-diff as
# GIT_EXTERNAL_DIFF and as a diff driver named by .gitattributes (modified,
# added, deleted and renamed drawings), and `git difftool` with the window.
# Usage: git_integration.sh SELVANE-DIFF SELVANE SOURCE_DIR WORK_DIR   (exit 77: skipped)
set -uo pipefail
diff_exe=$1 window_exe=$2 source_dir=$3 work=$4

command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
fail=0
expect() {  # expect NAME FILE TEXT: the file holds the text (lines and all)
  if [[ $(<"$2") == *"$3"* ]]; then echo "ok: $1"; else
    echo "FAIL: $1: no \"$3\" in"; cat "$2"; fail=1
  fi
}

rm -rf "$work" && mkdir -p "$work/repo" "$work/config" || exit 1
# A copy of the window, so that its settings file lands in the work folder.
cp "$window_exe" "$work/selvane" && window_exe=$work/selvane || exit 1
# No settings or git configuration of the user's.
export HOME="$work" XDG_CONFIG_HOME="$work/config" GIT_CONFIG_NOSYSTEM=1
export XDG_RUNTIME_DIR="$work/runtime" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
cd "$work/repo" || exit 1
git init -q . && git config user.name test && git config user.email test@example.org
cp "$source_dir/examples/plan_rev_a.dxf" plan.dxf
git add plan.dxf && git commit -qm "revision A" || exit 1
cp "$source_dir/examples/plan_rev_b.dxf" plan.dxf

# GIT_EXTERNAL_DIFF: the working copy against the last commit. Revision B
# moved a door (1 ARC each side), dropped the table (1 CIRCLE in drawing 1)
# and renamed the bedroom (TEXT).
GIT_EXTERNAL_DIFF="$diff_exe" git diff >"$work/external.txt" 2>&1
status=$?
[[ $status -eq 0 ]] || { echo "FAIL: git diff ended with $status"; cat "$work/external.txt"; fail=1; }
expect "external: drawing 1 labelled" "$work/external.txt" "drawing 1: a/plan.dxf (AC1021)"
expect "external: drawing 2 labelled" "$work/external.txt" "drawing 2: b/plan.dxf (AC1021)"
expect "external: drawing 1 counts" "$work/external.txt" "LINE 8 CIRCLE 1 ARC 1 TEXT 2  total 12"
expect "external: drawing 2 counts" "$work/external.txt" "LINE 15 CIRCLE 0 ARC 1 TEXT 2  total 18"
expect "external: renamed room" "$work/external.txt" '"書斎 (STUDY)"'

# A diff driver from .gitattributes, with an option of its own. Its command
# is given per call (as the guide's alias does): a driver with a command
# would also take the place of `git difftool` below.
printf '*.dxf diff=selvane\n*.dwg diff=selvane\n' >.gitattributes
git config alias.drawdiff "-c diff.selvane.command='$diff_exe --tolerance 0.1' diff"
git add plan.dxf .gitattributes && git commit -qm "revision B" || exit 1
git drawdiff HEAD~1 HEAD -- plan.dxf >"$work/driver.txt" 2>&1 || { echo "FAIL: git diff (driver)"; fail=1; }
expect "driver: counts" "$work/driver.txt" "LINE 15 CIRCLE 0 ARC 1 TEXT 2  total 18"

# Added, deleted and renamed drawings.
cp plan.dxf copy.dxf && git add copy.dxf && git commit -qm "a copy" || exit 1
git drawdiff HEAD~1 HEAD >"$work/added.txt" 2>&1 || { echo "FAIL: git diff (added)"; fail=1; }
expect "added: nothing before" "$work/added.txt" "drawing 1: /dev/null"
expect "added: all of it after" "$work/added.txt" \
  $'drawing 2: b/copy.dxf (AC1021)\n  LINE 58 CIRCLE 5 ARC 5 TEXT 7  total 75'
git rm -q copy.dxf && git commit -qm "no copy" || exit 1
git drawdiff HEAD~1 HEAD >"$work/deleted.txt" 2>&1 || { echo "FAIL: git diff (deleted)"; fail=1; }
expect "deleted: all of it before" "$work/deleted.txt" \
  $'drawing 1: a/copy.dxf (AC1021)\n  LINE 58 CIRCLE 5 ARC 5 TEXT 7  total 75'
expect "deleted: nothing after" "$work/deleted.txt" "drawing 2: /dev/null"
git mv plan.dxf floor.dxf && git commit -qm "renamed" || exit 1
git drawdiff -M HEAD~1 HEAD >"$work/renamed.txt" 2>&1 || { echo "FAIL: git diff (renamed)"; fail=1; }
expect "renamed: old name" "$work/renamed.txt" "drawing 1: a/plan.dxf"
expect "renamed: new name" "$work/renamed.txt" "drawing 2: b/floor.dxf"
expect "renamed: unchanged" "$work/renamed.txt" "LINE 0 CIRCLE 0 ARC 0 TEXT 0  total 0"

# A drawing selvane-diff cannot read stops git with the reason.
printf 'not a drawing\n' >floor.dxf
git drawdiff >"$work/broken.txt" 2>&1 && { echo "FAIL: git diff went on past a broken drawing"; fail=1; }
expect "broken: named" "$work/broken.txt" "selvane-diff: b/floor.dxf: "
git checkout -q floor.dxf

# git difftool with the window, which saves a picture instead of waiting for
# a user and prints its result message.
cp "$source_dir/examples/plan_rev_a.dxf" floor.dxf
git config difftool.selvane.cmd "\"$window_exe\" --compare --screenshot \"$work/difftool.png\" \"\$LOCAL\" \"\$REMOTE\""
QT_QPA_PLATFORM=offscreen git difftool --no-prompt --tool=selvane >"$work/difftool.txt" 2>&1 ||
  { echo "FAIL: git difftool"; fail=1; }
expect "difftool: compared" "$work/difftool.txt" "比較結果: 図面１：18 図面２：12"
[[ -s $work/difftool.png ]] && echo "ok: difftool picture" ||
  { echo "FAIL: no picture from the window"; fail=1; }

exit $fail
