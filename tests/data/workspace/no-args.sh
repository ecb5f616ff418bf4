#!/bin/sh
# Started as a plain program, it writes beside itself how many arguments it was given.
printf '%s' "$#" > "$0.count.tmp" && mv "$0.count.tmp" "$0.count"
