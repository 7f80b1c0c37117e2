"""The word file the program starts with, and the texts that go beside the media."""

import os
import shutil

APACHE_LICENSE = "/usr/share/common-licenses/Apache-2.0"


def word_database(words, path):
    """wd.ddt: 999 records of 21 bytes; words from record 1, free records after; language US."""
    out = bytearray()
    for i in range(999):
        word = words[i] if i < len(words) else "1"
        out += word.ljust(12)[:12].encode("latin-1") + b"A" + bytes(8)
    with open(path, "wb") as f:
        f.write(out)


def write(data, emoji_dir, words, P):
    """Word files and texts."""
    word_database([w[0] for w in words], P("wd", "wd.ddt"))
    shutil.copyfile(os.path.join(data, "create.txt"), P("wd", "create.txt"))
    shutil.copyfile(os.path.join(data, "readme.txt"), P("readme.txt"))
    # The pictures' artwork is Noto Emoji's, under the Apache License 2.0: its notice goes beside them.
    with open(P("av", "pictures-licence.txt"), "w", encoding="utf-8") as f:
        with open(os.path.join(data, "pictures-licence.txt"), encoding="utf-8") as notice:
            f.write(notice.read())
        with open(os.path.join(emoji_dir, "LICENSE"), encoding="utf-8") as packaging:
            f.write("\n\nThe SVG packaging of the artwork (svgmoji):\n\n" + packaging.read())
        with open(APACHE_LICENSE, encoding="utf-8") as apache:
            f.write("\n\nApache License 2.0:\n\n" + apache.read())
