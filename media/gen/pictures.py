"""Word pictures: an emoji drawn from vector artwork at the size it is shown, whole
and clear of the frame's edge, on a soft background of a colour that stands out
against it. The picture the screens show has no writing (the spelling game asks
for the word it shows); the frame the word's video is made from has the word
beneath, as the reward.

The artwork is Noto Emoji's, as SVG: one sprite file of nested <svg id="1F408">
drawings (see build-tree.sh for where it comes from); rsvg-convert renders them.
"""

import hashlib
import os
import re
import subprocess
import tempfile
import threading

from PIL import Image, ImageDraw, ImageFont

TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = (640, 480)
# The whole object stays this far inside the picture's edge.
MARGIN = 48

# Soft backgrounds; each picture takes the one furthest in colour from its object.
BACKGROUNDS = [(255, 236, 179), (200, 230, 255), (210, 245, 210), (255, 214, 224),
               (230, 220, 255), (255, 224, 196), (204, 242, 238), (245, 240, 200),
               # Deeper ones, for the white and silver objects that a pale one would swallow.
               (110, 165, 225), (120, 190, 130), (240, 160, 100), (160, 130, 210)]

_sprites = {"path": None, "text": None}
_lock = threading.Lock()


def use_sprites(path):
    """Sets the SVG sprite file the pictures are drawn from."""
    _sprites["path"] = path


def _svg(codepoints):
    """The one drawing for `codepoints` (hex, blank-separated), as a standalone SVG document."""
    with _lock:
        if _sprites["text"] is None:
            with open(_sprites["path"], encoding="utf-8") as f:
                _sprites["text"] = f.read()
    text = _sprites["text"]
    ident = "-".join(c.upper() for c in codepoints.split())
    m = re.search(r'<svg [^>]*id="%s"[^>]*>' % re.escape(ident), text)
    if not m:
        raise ValueError("the emoji artwork has no drawing for " + codepoints)
    end = text.index("</svg>", m.end()) + len("</svg>")
    drawing = text[m.start():end]
    if "<svg" in drawing[1:]:
        raise ValueError("nested drawing for " + codepoints)
    return '<?xml version="1.0" encoding="utf-8"?>' + drawing.replace(
        "<svg ", '<svg xmlns:xlink="http://www.w3.org/1999/xlink" ', 1)


def _render(svg, zoom):
    with tempfile.TemporaryDirectory() as tmp:
        src, png = os.path.join(tmp, "e.svg"), os.path.join(tmp, "e.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "--zoom", "%.5f" % zoom, "-o", png, src], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with Image.open(png) as img:
            return img.convert("RGBA")


def emoji_image(codepoints, box_w, box_h):
    """The emoji drawn as large as fits in box_w x box_h, cropped to the drawing itself."""
    svg = _svg(codepoints)
    # Where the drawing lies in its 128-unit view, found on a large rendering...
    probe_zoom = 8.0
    probe = _render(svg, probe_zoom)
    box = probe.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    if box is None:
        raise ValueError("empty drawing for " + codepoints)
    w, h = (box[2] - box[0]) / probe_zoom, (box[3] - box[1]) / probe_zoom
    # ...then drawn once more at the size it is shown, so no edge is blurred by enlarging.
    zoom = min(box_w / w, box_h / h)
    img = _render(svg, zoom)
    s = zoom / probe_zoom
    crop = (int(box[0] * s), int(box[1] * s), min(img.width, int(box[2] * s + 1.999)),
            min(img.height, int(box[3] * s + 1.999)))
    img = img.crop(crop)
    tight = img.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    return img.crop(tight) if tight else img


def _mean_colour(img):
    """The object's average colour, weighted by how opaque each pixel is."""
    small = img.resize((32, 32), Image.BILINEAR)
    total = [0.0, 0.0, 0.0]
    weight = 0.0
    for r, g, b, a in small.getdata():
        total[0] += r * a
        total[1] += g * a
        total[2] += b * a
        weight += a
    return tuple(c / weight for c in total) if weight else (128.0, 128.0, 128.0)


def contrasting(img, seed):
    """The background furthest from the object's colour (ties broken by the word, so pictures vary)."""
    r, g, b = _mean_colour(img)

    def distance(c):
        # Redmean colour distance: close to how far apart two colours look.
        rm = (c[0] + r) / 2
        return ((2 + rm / 256) * (c[0] - r) ** 2 + 4 * (c[1] - g) ** 2 + (2 + (255 - rm) / 256) * (c[2] - b) ** 2)

    order = int(hashlib.sha1(seed.encode()).hexdigest(), 16)
    ranked = sorted(range(len(BACKGROUNDS)), key=lambda i: (-round(distance(BACKGROUNDS[i]), -3),
                                                            (i + order) % len(BACKGROUNDS)))
    return BACKGROUNDS[ranked[0]]


def background(colour):
    """The colour, lighter towards the top in an even blend: the picture reads as lit from above."""
    img = Image.new("RGB", SIZE, colour)
    draw = ImageDraw.Draw(img)
    for y in range(SIZE[1]):
        t = 0.3 * (1.0 - y / (SIZE[1] - 1))
        draw.line([(0, y), (SIZE[0], y)], fill=tuple(round(v + (255 - v) * t) for v in colour))
    return img


def caption(img, text, y_centre, max_width):
    draw = ImageDraw.Draw(img)
    size = 96
    while size > 20:
        font = ImageFont.truetype(TEXT_FONT, size)
        l, t, r, b = draw.textbbox((0, 0), text, font=font)
        if r - l <= max_width:
            break
        size -= 4
    x = (SIZE[0] - (r - l)) // 2 - l
    y = y_centre - (b - t) // 2 - t
    draw.text((x + 3, y + 4), text, font=font, fill=(255, 255, 255))
    draw.text((x, y), text, font=font, fill=(40, 40, 90))


def save(img, jpg, png):
    if jpg:
        # Pillow writes no dates into a JPEG: the same picture gives the same bytes.
        img.save(jpg, "JPEG", quality=92, optimize=True)
    if png:
        img.save(png, "PNG")


def _with_caption(word, codepoints):
    """The object above, the word beneath: the creation templates and the videos' frames."""
    glyph = emoji_image(codepoints, SIZE[0] - 2 * MARGIN, 300)
    img = background(contrasting(glyph, word))
    img.paste(glyph, ((SIZE[0] - glyph.width) // 2, 24 + (300 - glyph.height) // 2), glyph)
    caption(img, word, 400, SIZE[0] - 2 * MARGIN)
    return img


def word_picture(word, codepoints, jpg, png, written=False):
    """`written`: the shown picture carries the word too (the creation templates)."""
    if jpg:
        if written:
            shown = _with_caption(word, codepoints)
        else:
            glyph = emoji_image(codepoints, SIZE[0] - 2 * MARGIN, SIZE[1] - 2 * MARGIN)
            shown = background(contrasting(glyph, word))
            shown.paste(glyph, ((SIZE[0] - glyph.width) // 2, (SIZE[1] - glyph.height) // 2), glyph)
        save(shown, jpg, None)
    if png:
        save(_with_caption(word, codepoints), None, png)


def scene(codepoint_list, word, jpg, png):
    """Several emoji side by side on a road: the sample street picture."""
    img = background(BACKGROUNDS[1])
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 270, SIZE[0], 330], fill=(120, 120, 128))
    for x in range(20, SIZE[0], 80):
        draw.rectangle([x, 297, x + 40, 303], fill=(250, 250, 250))
    step = SIZE[0] // len(codepoint_list)
    for i, cp in enumerate(codepoint_list):
        glyph = emoji_image(cp, step - 12, 110)
        img.paste(glyph, (i * step + (step - glyph.width) // 2, 290 - glyph.height), glyph)
    caption(img, word, 400, SIZE[0] - 40)
    save(img, jpg, png)


def plain(jpg, png):
    """A quiet sky-blue frame: the clip of a word that has no video of its own."""
    save(background(BACKGROUNDS[1]), jpg, png)
