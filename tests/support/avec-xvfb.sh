#!/usr/bin/env bash
# Runs a test on a virtual display of its own. Xvfb picks a free display
# number itself (-displayfd) and holds it by its lock file, so tests started
# at the same moment, or again right after one another, never share or
# wait for a display. -noreset: the server stays up between clients, so a
# program that connects just as another client leaves is not refused.
set -u
dossier=$(mktemp -d)
fifo="$dossier/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>"$dossier/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dossier"' EXIT
trap 'exit 143' TERM INT
numero=""
read -r -t 30 numero <"$fifo" || true
if [ -z "$numero" ]; then
  echo "avec-xvfb: Xvfb did not start:" >&2
  cat "$dossier/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$numero" "$@"
