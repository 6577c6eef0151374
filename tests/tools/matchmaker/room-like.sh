#!/bin/sh
# A process that speaks the room-server's start-up line and lives until told to stop or for the
# seconds given with --time-limit: what the local allocator needs of a room, without a battle.
port=0
limit=30
while [ $# -gt 0 ]; do
  case "$1" in
    --time-limit) limit=$2; shift ;;
    --fail) exit 3 ;;
  esac
  shift
done
echo "listening on $((20000 + $$ % 10000))"
trap 'exit 0' TERM
sleep "$limit" &
wait $!
