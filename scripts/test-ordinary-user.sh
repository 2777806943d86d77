#!/usr/bin/env bash
# Runs the whole suite again as an ordinary user, the way most people run it:
# not root, umask 002 (each user with a group of their own), no LANG or LC_*
# (the C locale of containers and service units). Run as root, after
# ./test.sh has installed what the suite needs.
#
# The user is SORDANE_TEST_USER, by default "sordane-tests", made here when
# there is no such account (a group of that name left by an earlier run is
# taken as its group). The suite runs in a copy of the tree in that user's
# home, "sordane-test-copy", built in a folder of its own there, so nothing
# the root run built is reused or touched.
#
# Nothing else of the account is removed or changed, whoever made it. The
# copy carries a mark, and a later run removes only a folder with that mark:
# anything else at its place is left as it is and the run refuses. Every
# write in the home is made as the user, never as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$(pwd -P)

refuse() {
  echo "test-ordinary-user: $*" >&2
  exit 2
}

if [ "$(id -u)" -ne 0 ]; then
  refuse "run this as root; as an ordinary user, ./test.sh is enough"
fi

user="${SORDANE_TEST_USER:-sordane-tests}"
if ! id -u -- "$user" >/dev/null 2>&1; then
  # A group of its own, as most distributions give each user; one of that
  # name may be left over from an account removed since.
  if getent group -- "$user" >/dev/null; then
    useradd --create-home --gid "$user" --shell /bin/bash --comment "Sordane test runs" -- "$user"
  else
    useradd --create-home --user-group --shell /bin/bash --comment "Sordane test runs" -- "$user"
  fi
fi
uid=$(id -u -- "$user")
gid=$(id -g -- "$user")
[ "$uid" -ne 0 ] || refuse "SORDANE_TEST_USER names \"$user\", an account with root's rights: name an ordinary user"
home=$(getent passwd -- "$user" | cut -d: -f6)
[ -n "$home" ] && [ -d "$home" ] || refuse "the account \"$user\" has no home folder (\"$home\") to copy the tree into"
home=$(readlink -f -- "$home")
# A home left by an earlier account of that name belongs to that account's
# number, not this one's: the copy could not be written there.
[ "$(stat -c %u -- "$home")" -eq "$uid" ] || refuse "the home folder $home is not \"$user\"'s own (it belongs to user number $(stat -c %u -- "$home"))"

copy="$home/sordane-test-copy"
mark=".sordane-test-copy"
mark_text="A copy of Sordane's tree made by scripts/test-ordinary-user.sh; its next run removes it and makes it again."

# The copy replaces what is at its place: never the tree being copied.
case "$source_tree/" in
  "$copy/"*) refuse "the tree to copy, $source_tree, lies inside the copy's place $copy: run this from the original tree" ;;
esac
case "$copy/" in
  "$source_tree/"*) refuse "the copy's place $copy lies inside the tree to copy, $source_tree" ;;
esac

# As the user, in a clean environment: their own home and paths, no locale.
as_user() {
  setpriv --reuid="$uid" --regid="$gid" --init-groups \
    env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CI:+CI="$CI"} ${TERM:+TERM="$TERM"} "$@"
}

# The copy of an earlier run goes; anything else there stays, and the run stops.
as_user bash -c '
  copy=$1 mark=$2 mark_text=$3
  if [ -e "$copy" ] || [ -L "$copy" ]; then
    if [ -L "$copy" ] || [ ! -d "$copy" ] || [ -L "$copy/$mark" ] || [ ! -f "$copy/$mark" ] \
      || [ "$(head -c 4096 -- "$copy/$mark" | head -n 1)" != "$mark_text" ]; then
      echo "test-ordinary-user: $copy is not a copy this script made (it has no mark $mark): it is left as it is;" \
        "move it away, or name another account with SORDANE_TEST_USER" >&2
      exit 2
    fi
    rm -rf -- "$copy"
  fi
  mkdir -- "$copy"
  printf "%s\n" "$mark_text" >"$copy/$mark"
' test-ordinary-user "$copy" "$mark" "$mark_text"

# The tree as it is, without what a build left in it, read as root and
# written as the user.
tar -C "$source_tree" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude="./$mark" -cf - . |
  as_user tar -C "$copy" --no-same-owner -xf -

as_user bash -c 'umask 002 && cd "$1" && exec ./test.sh' test-ordinary-user "$copy"
