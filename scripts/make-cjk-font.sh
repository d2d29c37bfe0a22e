#!/bin/sh
# Makes assets/fonts/NotoSansCJKsc-Bold-subset.otf: the letters of the game's Chinese, Japanese
# and Korean texts (the title pictures and the language names), cut from Debian's Noto Sans CJK
# Bold (package fonts-noto-cjk) with fonttools' subsetter (package python3-fonttools). The full
# font is 20 MB; the game ships only the subset. Run it again after adding such a text.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
src=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
[ -f "$src" ] || { echo "make-cjk-font: $src is missing: apt-get install -y fonts-noto-cjk" >&2; exit 2; }
/usr/bin/python3 -c "import fontTools.subset" 2>/dev/null || { echo "make-cjk-font: fonttools is missing: apt-get install -y python3-fonttools" >&2; exit 2; }
# The texts: every CJK letter of assets/art/looks.json and the scenes, plus printable ASCII.
text=$(cat "$root"/assets/art/looks.json "$root"/assets/scenes/*.json | /usr/bin/python3 -c '
import sys
s = sys.stdin.read()
print("".join(sorted({c for c in s if ord(c) >= 0x2E80 and ord(c) not in range(0xFE00, 0xFE10) and ord(c) < 0x1F000})))')
# Face 2 of the collection is the Simplified Chinese one; it holds kana and hangul as well.
/usr/bin/python3 -m fontTools.subset "$src" --font-number=2 --text="$text" --unicodes=U+0020-007E \
  --layout-features='*' --no-hinting --output-file="$root/assets/fonts/NotoSansCJKsc-Bold-subset.otf"
echo "wrote assets/fonts/NotoSansCJKsc-Bold-subset.otf for: $text"
