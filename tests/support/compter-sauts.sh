#!/usr/bin/env bash
# Runs one Qt Test executable (possibly through another wrapper, such as
# avec-xvfb.sh) and tells CTest when some of its rows were skipped: a test
# that passed with rows that could not run exits with 77, which CTest shows
# as "Skipped" instead of "Passed", so a skip never hides in a green summary.
# A failure stays a failure whatever was skipped.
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
  [ "$code" -eq 77 ] && exit 1
  exit "$code"
fi
if grep -Eq '^Totals: .*, [1-9][0-9]* skipped,' "$dossier/sortie.txt"; then
  echo "compter-sauts: rows were skipped (see SKIP above): counted as skipped, not passed" >&2
  exit 77
fi
exit 0
