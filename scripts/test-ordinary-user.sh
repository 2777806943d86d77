#!/usr/bin/env bash
# Runs the whole suite again as an ordinary user, the way most people run it:
# not root, umask 002 (each user with a group of their own), no LANG or LC_*
# (the C locale of containers and service units). Run as root, after
# ./test.sh has installed what the suite needs. The user and its copy of the
# tree are made here; the copy is built in a folder of its own, so nothing
# the root run built is reused or touched.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "test-ordinary-user: run this as root; as an ordinary user, ./test.sh is enough" >&2
  exit 2
fi

user="${SORDANE_TEST_USER:-sordane-tests}"
if ! id -u "$user" >/dev/null 2>&1; then
  # A group of its own, as most distributions give each user.
  useradd --create-home --user-group --shell /bin/bash "$user"
fi
home=$(getent passwd "$user" | cut -d: -f6)
copy="$home/sordane"

# The tree as it is, without what a build left in it.
rm -rf "$copy"
mkdir -p "$copy"
tar -C . --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
chown -R "$user:" "$copy"

# A clean environment: the user's own home and paths, no locale at all.
exec setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups \
  env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${CI:+CI="$CI"} ${TERM:+TERM="$TERM"} \
  bash -c 'umask 002 && cd "$1" && exec ./test.sh' sordane-tests "$copy"
