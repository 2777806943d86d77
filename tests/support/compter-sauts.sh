#!/usr/bin/env bash
# Runs one Qt Test executable (possibly through another wrapper, such as
# avec-xvfb.sh) and gives CTest its verdict from what the test reported, not
# from its exit status alone:
# - a failure stays a failure, whatever was skipped;
# - a test that exits 0 without its totals line ("Totals: …"), after an early
#   exit(0), an output cut short or a run in another format, reported
#   nothing and proved nothing: it fails;
# - a test that passed with rows that could not run exits with 77, which
#   CTest shows as "Skipped" instead of "Passed", so a skip never hides in a
#   green summary.
# Only Qt Test executables run through here; the one test that is not one
# (the layers check, a Python script) is registered on its own in
# tests/CMakeLists.txt.
#
# Usage: compter-sauts.sh <command...>   (the last word run is the test;
# the two output options are added after the arguments given)
set -u
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
trap 'exit 143' TERM INT
# The usual plain text on the standard output, and the same in a file to
# read the totals from.
"$@" -o -,txt -o "$dossier/sortie.txt,txt"
code=$?
if [ "$code" -ne 0 ]; then
  # 77 from the test itself (77 failures) must not read as a skip.
  if [ "$code" -eq 77 ]; then
    echo "compter-sauts: the test exited 77, its own count of failures, not a skip: counted as failed" >&2
    exit 1
  fi
  exit "$code"
fi
totaux=$(grep -E '^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped, ' "$dossier/sortie.txt" 2>/dev/null)
if [ -z "$totaux" ]; then
  echo "compter-sauts: the test exited 0 but printed no totals line (\"Totals: …\"): it reported nothing, counted as failed" >&2
  exit 1
fi
if [ "$(printf '%s\n' "$totaux" | wc -l)" -ne 1 ]; then
  echo "compter-sauts: the test printed more than one totals line: counted as failed" >&2
  exit 1
fi
if ! printf '%s\n' "$totaux" | grep -Eq ', 0 failed, '; then
  echo "compter-sauts: the test exited 0 but its totals count failures: counted as failed" >&2
  exit 1
fi
if printf '%s\n' "$totaux" | grep -Eq ', [1-9][0-9]* skipped, '; then
  echo "compter-sauts: rows were skipped (see SKIP above): counted as skipped, not passed" >&2
  exit 77
fi
exit 0
