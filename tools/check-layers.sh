#!/usr/bin/env bash
# Checks that no source file includes a header of a layer above its own (tools/layers.conf names
# the layers and which paths belong to each). Prints every offending include as
# "file:line: includes "header" (layer may not include higher-layer)" and fails; also fails on a
# source file that belongs to no layer, so a new folder cannot slip past the check.
#
#   tools/check-layers.sh [SOURCE_DIR [LAYERS_FILE]]    (defaults: src/ and tools/layers.conf)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="${1:-$here/../src}"
conf="${2:-$here/layers.conf}"
src="$(cd "$src" && pwd)"
[ -f "$conf" ] || { echo "check-layers: no layers file $conf" >&2; exit 2; }

(cd "$src" && find . -type f \( -name '*.hpp' -o -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' |
    LC_ALL=C sort) | awk -v src="$src" -v conf="$conf" '
function layer_of(path,    i, best, bestLen) {
    best = ""; bestLen = -1
    for (i = 1; i <= n; i++) {
        if (substr(path, 1, length(prefix[i])) == prefix[i] && length(prefix[i]) > bestLen) {
            best = owner[i]; bestLen = length(prefix[i])
        }
    }
    return best
}
function exists(path,    probe, ok) {
    ok = (getline probe < path) >= 0
    close(path)
    return ok
}
BEGIN {
    n = 0; layers = 0
    while ((getline line < conf) > 0) {
        sub(/#.*/, "", line)
        if (split(line, f, /[ \t]+/) < 2) { if (line ~ /[^ \t]/) { bad = 1; print conf ": bad line: " line }; continue }
        if (f[1] == "") { f[1] = f[2]; f[2] = f[3] }
        if (!(f[1] in rank)) { rank[f[1]] = ++layers }
        prefix[++n] = f[2]; owner[n] = f[1]
    }
    close(conf)
    if (n == 0) { print conf ": no layers"; exit 2 }
    problems = 0
}
{
    file = $0
    mine = layer_of(file)
    if (mine == "") { print "src/" file ": belongs to no layer (add it to " conf ")"; problems++; next }
    dir = file; sub(/[^\/]*$/, "", dir)
    lineNo = 0
    while ((getline text < (src "/" file)) > 0) {
        lineNo++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        target = text; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
        if (exists(src "/" target)) { resolved = target }
        else if (dir != "" && exists(src "/" dir target)) { resolved = dir target }
        else continue
        theirs = layer_of(resolved)
        if (theirs == "") { print "src/" file ":" lineNo ": includes \"" target "\", which belongs to no layer"; problems++; continue }
        if (rank[theirs] > rank[mine]) {
            print "src/" file ":" lineNo ": includes \"" target "\" (" mine " may not include " theirs ")"
            problems++
        }
    }
    close(src "/" file)
}
END {
    if (bad) exit 2
    if (problems > 0) { print "layer check: " problems " problem(s)"; exit 1 }
}'
