#!/bin/sh
# Regenerates the PCX and GIF test pictures in tests/toolbox/data with
# independent tools (Debian: apt-get install netpbm giflib-tools), with the
# reference index rasters those tools decode them to. The tests read the
# committed files and need neither tool.
#
#   picture   awk: a P3 picture in the 16 colours of ppmtopcx's standard palette
#   .pcx      ppmtopcx -stdpalette -planes=4
#   .gif      pamtogif (GIF87a); the "i" files with -interlace
#   .idx      one line a row, one hex digit a pixel (the palette index):
#               NAME.gif.idx  giftext -r (giflib) of the plain file
#               NAME.pcx.idx  pcxtoppm, colours looked up in the standard palette
# Names stay within DOS's 8.3, as the engines open them through DOS.
set -eu
out=${1:-$(dirname "$0")/../tests/toolbox/data}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The standard palette, in ppmtopcx's order.
PALETTE="0 0 0  0 0 170  0 170 0  0 170 170  170 0 0  170 0 170  170 170 0  170 170 170
85 85 85  85 85 255  85 255 85  85 255 255  255 85 85  255 85 255  255 255 85  255 255 255"

# picture W H SEED KIND > ppm. KIND rings: bands with scattered detail;
# smooth: the bands alone; rows: every row different, for the interlace order.
picture() {
  awk -v W="$1" -v H="$2" -v S="$3" -v K="$4" -v P="$PALETTE" 'BEGIN {
    n = split(P, p, /[ \n]+/)
    print "P3"; print W, H; print 255
    for (y = 0; y < H; y++) {
      for (x = 0; x < W; x++) {
        if (K == "rows") i = (x + 5 * y + S) % 16
        else if (K == "smooth") i = int(sqrt((x - 320) ^ 2 + 3 * (y - 175) ^ 2) / 24 + x / 128 + S) % 16
        else {
          i = int((x * x + 3 * y * y) / (97 + S) + x / 7 + y / 5 + S) % 16
          if (K == "rings" && (x * 7 + y * 13 + S) % 11 == 0) i = (i * 5 + 3) % 16
        }
        printf "%d %d %d\n", p[i * 3 + 1], p[i * 3 + 2], p[i * 3 + 3]
      }
    }
  }'
}

# raw bytes on stdin, width $1 -> hex digit rows
hexrows() {
  od -An -v -tu1 | awk -v W="$1" '{ for (i = 1; i <= NF; i++) { printf "%x", $i; if (++c % W == 0) printf "\n" } }'
}

gif_pair() {  # name W H SEED KIND
  picture "$2" "$3" "$4" "$5" > "$tmp/$1.ppm"
  pamtogif "$tmp/$1.ppm" > "$out/$1.gif" 2>/dev/null
  pamtogif -interlace "$tmp/$1.ppm" > "$out/$1i.gif" 2>/dev/null
  giftext -r "$out/$1.gif" | hexrows "$2" > "$out/$1.gif.idx"
}

pcx_one() {  # name W H SEED KIND
  picture "$2" "$3" "$4" "$5" > "$tmp/$1.ppm"
  ppmtopcx -stdpalette -planes=4 "$tmp/$1.ppm" > "$out/$1.pcx" 2>/dev/null
  pcxtoppm "$out/$1.pcx" 2>/dev/null | pnmtoplainpnm | awk -v W="$2" -v P="$PALETTE" '
    BEGIN { n = split(P, p, /[ \n]+/); for (i = 0; i < 16; i++) idx[p[i*3+1] " " p[i*3+2] " " p[i*3+3]] = i }
    NR == 1 { next } NR == 2 { next } NR == 3 { next }
    { for (f = 1; f <= NF; f++) { v[++k] = $f; if (k == 3) { printf "%x", idx[v[1] " " v[2] " " v[3]]; k = 0; if (++c % W == 0) printf "\n" } } }' \
    > "$out/$1.pcx.idx"
}

gif_pair pic13x7 13 7 0 rings
gif_pair p203x61 203 61 5 rings
for h in 1 2 3 4 5 6 7 8; do
  picture 11 "$h" "$h" rows > "$tmp/h$h.ppm"
  pamtogif -interlace "$tmp/h$h.ppm" > "$out/ilace_h$h.gif" 2>/dev/null
  pamtogif "$tmp/h$h.ppm" 2>/dev/null | giftext -r | hexrows 11 > "$out/ilace_h$h.gif.idx"
done
pcx_one pic13x7 13 7 0 rings
pcx_one p203x61 203 61 5 rings
# The full screen, once as each format, for the mode-3 and benchmark cases.
picture 640 350 2 smooth > "$tmp/full.ppm"
ppmtopcx -stdpalette -planes=4 "$tmp/full.ppm" > "$out/full.pcx" 2>/dev/null
pamtogif "$tmp/full.ppm" > "$out/full.gif" 2>/dev/null
pamtogif -interlace "$tmp/full.ppm" > "$out/fulli.gif" 2>/dev/null
ls -l "$out"
