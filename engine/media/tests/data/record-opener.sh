#!/bin/sh
# Stands in for xdg-open in the share tests: one line per argument.
for arg in "$@"; do
    printf '%s\n' "$arg" >> "$MIROVA_OPENER_RECORD"
done
