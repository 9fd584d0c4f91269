#!/usr/bin/python3
"""Build steps of the site that need more than a copy.

  site_files.py maskable ICON.png OUT.png   the icon inside the safe zone of a full-bleed square,
                                            for home screens that cut icons to their own shape
  site_files.py precompress SITE            FILE.gz and FILE.br beside every file they make smaller
"""
import gzip
import os
import sys

# A maskable icon's content must lie in the circle of 80% of its side; the rest is the sky.
SAFE = 0.72
SKY = (0x1b, 0x10, 0x40, 255)
# Compressed copies that save less than this are not worth a second file (pictures, fonts).
WORTH = 0.95
ENCODINGS = ('.gz', '.br')


def maskable(icon, out):
    from PIL import Image
    src = Image.open(icon).convert('RGBA')
    side = src.width
    inner = round(side * SAFE)
    canvas = Image.new('RGBA', (side, side), SKY)
    small = src.resize((inner, inner), Image.LANCZOS)
    canvas.alpha_composite(small, ((side - inner) // 2, (side - inner) // 2))
    canvas.save(out, optimize=True)


def precompress(site):
    import brotli
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith(ENCODINGS):
                if not os.path.exists(path[:-3]):
                    os.remove(path)  # its file is gone
                continue
            with open(path, 'rb') as f:
                raw = f.read()
            # No time stamp in the gzip header: the same site gives the same bytes.
            for ext, packed in (('.gz', gzip.compress(raw, 9, mtime=0)),
                                ('.br', brotli.compress(raw, quality=11))):
                if len(packed) <= WORTH * len(raw):
                    with open(path + ext + '.tmp', 'wb') as f:
                        f.write(packed)
                    os.replace(path + ext + '.tmp', path + ext)
                elif os.path.exists(path + ext):
                    os.remove(path + ext)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'maskable':
        maskable(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == 'precompress':
        precompress(sys.argv[2])
    else:
        sys.exit(__doc__)
