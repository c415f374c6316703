#!/usr/bin/env python3
"""The page's fonts cut down to the characters the game can show: printable ASCII (the letter
locks, numbers, addresses) and every other character written in the sources of its texts.
Debian's fonttools (pyftsubset) does the cutting; each font keeps its file and family names,
so fontconfig finds it as before.
  subset-fonts.py OUT-DIR --texts DIR... --fonts FILE...
"""
import pathlib
import subprocess
import sys


def main(argv):
    if len(argv) < 4 or '--texts' not in argv or '--fonts' not in argv:
        sys.exit(__doc__)
    out = pathlib.Path(argv[0])
    texts = argv[argv.index('--texts') + 1:argv.index('--fonts')]
    fonts = argv[argv.index('--fonts') + 1:]
    characters = {chr(code) for code in range(0x20, 0x7F)}
    for folder in texts:
        for source in sorted(pathlib.Path(folder).rglob('*')):
            if source.suffix in ('.cpp', '.h'):
                characters.update(c for c in source.read_text(encoding='utf-8') if ord(c) > 0x7E and c.isprintable())
    out.mkdir(parents=True, exist_ok=True)
    codes = ','.join(f'U+{ord(c):04X}' for c in sorted(characters))
    for font in fonts:
        target = out / pathlib.Path(font).name
        subprocess.run(['pyftsubset', font, f'--unicodes={codes}', f'--output-file={target}', '--layout-features=*',
                        '--name-IDs=*', '--name-languages=*', '--notdef-outline', '--no-hinting'], check=True)
    print(f'subset-fonts: {len(fonts)} fonts cut to {len(characters)} characters in {out}')


if __name__ == '__main__':
    main(sys.argv[1:])
