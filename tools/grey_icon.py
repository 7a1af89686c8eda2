#!/usr/bin/env python3
# Writes the greyed form of an upgrade icon: every colour turned to a grey of its lightness (kept dark
# enough that the icon reads as switched off), and a small gold padlock on the badge's upper right corner.
#   tools/grey_icon.py assets/art/Icons/Icon_0_1.svg assets/art/Icons/Icon_0_1_Grey.svg
import re
import sys

PADLOCK = """<g transform="translate(135 31) scale(0.52)">
<path d="M-16 -4V-16Q-16 -34 0 -34Q16 -34 16 -16V-4" fill="none" stroke="#1E2118" stroke-width="13" stroke-linejoin="round" stroke-linecap="round"/>
<path d="M-16 -4V-16Q-16 -34 0 -34Q16 -34 16 -16V-4" fill="none" stroke="#A3AFB5" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/>
<path d="M-19 -6H19A7 7 0 0 1 26 1V27A7 7 0 0 1 19 34H-19A7 7 0 0 1 -26 27V1A7 7 0 0 1 -19 -6Z" fill="#F2B33A"/>
<path d="M-18 -2H18A4 4 0 0 1 22 2V4A4 4 0 0 1 18 8H-18A4 4 0 0 1 -22 4V2A4 4 0 0 1 -18 -2Z" fill="#FFDB73"/>
<path d="M-22 25H22V30H-22Z" fill="#C07A1A"/>
<path d="M-19 -6H19A7 7 0 0 1 26 1V27A7 7 0 0 1 19 34H-19A7 7 0 0 1 -26 27V1A7 7 0 0 1 -19 -6Z" fill="none" stroke="#1E2118" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>
<circle cx="0" cy="10" r="5.5" fill="#1E2118"/>
<path d="M-2.5 12H2.5L3.5 22H-3.5Z" fill="#1E2118"/>
</g>
"""


def grey(match):
    h = match.group(1)
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    v = round(30 + lum * 0.62)
    return "#%02X%02X%02X" % (v, v, min(255, v + 6))


def main(src, dst):
    text = open(src).read()
    text = re.sub(r"#([0-9A-Fa-f]{6})\b", grey, text)
    text = text.replace("</svg>", PADLOCK + "</svg>")
    with open(dst, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
