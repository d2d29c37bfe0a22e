#!/bin/sh
# Makes the game's Chinese, Japanese and Korean fonts in assets/fonts/, one per language, cut from
# Debian's Noto Sans CJK Bold (package fonts-noto-cjk) with fonttools' subsetter (package
# python3-fonttools): each holds the letters of its language's string table (assets/text/) and
# those every language shows (the title pictures in assets/art/looks.json, the language names in
# the scenes), drawn as that language writes them (the collection's face of the language). The
# Simplified Chinese one is also the fallback for a CJK letter in any other language. The full
# collection is 20 MB; the game ships only the subsets, which are committed: run this again after
# adding such a letter (the suite's FontCoverage test says when).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
src=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
[ -f "$src" ] || { echo "make-cjk-font: $src is missing: apt-get install -y fonts-noto-cjk" >&2; exit 2; }
/usr/bin/python3 -c "import fontTools.subset" 2>/dev/null || { echo "make-cjk-font: fonttools is missing: apt-get install -y python3-fonttools" >&2; exit 2; }

# Every letter of a table's texts (a text with a CJK letter is drawn all in the CJK font, its
# punctuation too), and the CJK letters of the files every language shows.
letters() {
    /usr/bin/python3 -c '
import json, sys
table = json.load(open(sys.argv[1]))
own = {c for k, v in table.items() if not k.startswith("_") for c in v if ord(c) >= 0x80}
shared = "".join(open(f).read() for f in sys.argv[2:])
own |= {c for c in shared if 0x2E80 <= ord(c) < 0x1F000 and not 0xFE00 <= ord(c) < 0xFE10}
print("".join(sorted(own)))' "$@"
}

# face: 0 Japanese, 1 Korean, 2 Simplified Chinese (the collection's order).
cut() {
    face=$1 out=$2 table=$3
    text=$(letters "$root/assets/text/$table" "$root"/assets/art/looks.json "$root"/assets/art/kitchens/*.json "$root"/assets/scenes/*.json)
    /usr/bin/python3 -m fontTools.subset "$src" --font-number="$face" --text="$text" --unicodes=U+0020-007E \
      --layout-features='*' --no-hinting --output-file="$root/assets/fonts/$out"
    echo "wrote assets/fonts/$out: $(printf %s "$text" | /usr/bin/python3 -c 'import sys; print(len(sys.stdin.read()))') letters, $(wc -c < "$root/assets/fonts/$out") bytes"
}
cut 0 NotoSansCJKjp-Bold-subset.otf ja.json
cut 1 NotoSansCJKkr-Bold-subset.otf ko.json
cut 2 NotoSansCJKsc-Bold-subset.otf zh-CN.json
