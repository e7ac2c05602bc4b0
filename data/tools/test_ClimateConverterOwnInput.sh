#!/bin/sh
# The converter refuses to write its output over its own input (also through a hard link or
# another spelling of the path) and leaves the input as it was; a proper output is written.
#   test_ClimateConverterOwnInput.sh <KorvinaClimateConverter> <input.wac> <scratch folder>
set -u
C=$1; IN=$2; D=$3
rm -rf "$D"; mkdir -p "$D/sub" || exit 1
cp "$IN" "$D/in.wac" || exit 1
ln "$D/in.wac" "$D/link.wac" || exit 1
for out in "$D/in.wac" "$D/sub/../in.wac" "$D/link.wac"; do
	if "$C" "$D/in.wac" "$out" 2>"$D/err.txt"; then echo "converted over its input: $out"; exit 1; fi
	grep -q "is the input file" "$D/err.txt" || { echo "no reason given for $out:"; cat "$D/err.txt"; exit 1; }
	cmp -s "$D/in.wac" "$IN" || { echo "input changed by $out"; exit 1; }
done
"$C" "$D/in.wac" "$D/out.c6b" || { echo "plain conversion failed"; exit 1; }
[ -s "$D/out.c6b" ] || { echo "no output"; exit 1; }
rm -rf "$D"
