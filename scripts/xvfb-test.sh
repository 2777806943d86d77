#!/bin/sh
# Runs one test under its own Xvfb display number. A server of that number
# that is still going away (the same test run again at once) is waited for,
# at most 10 s, before xvfb-run starts a new one.
n="$1"
shift
i=0
while [ -e "/tmp/.X$n-lock" ] && [ "$i" -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
exec xvfb-run -n "$n" -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
