#!/bin/sh
# Records how it was called: the argument count, then each argument after the first, into the
# file the first names, NUL-separated. The rename means a reader never sees half a record.
out=$1
shift
printf '%s\0' "$#" "$@" > "$out.tmp" && mv "$out.tmp" "$out"
