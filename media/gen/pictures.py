"""Word pictures: a colour emoji drawn big on a soft background. The picture the
screens show has no writing (the spelling game asks for the word it shows); the
frame the word's video is made from has the word beneath, as the reward."""

import hashlib

from PIL import Image, ImageDraw, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = (640, 480)
# Noto Color Emoji is a bitmap font with glyphs of this one size.
EMOJI_PX = 109

BACKGROUNDS = [(255, 236, 179), (200, 230, 255), (210, 245, 210), (255, 214, 224),
               (230, 220, 255), (255, 224, 196), (204, 242, 238), (245, 240, 200)]


def emoji_image(codepoints, height):
    """Renders one emoji (hex code points, blank-separated) scaled to `height` pixels."""
    text = "".join(chr(int(c, 16)) for c in codepoints.split())
    font = ImageFont.truetype(EMOJI_FONT, EMOJI_PX)
    canvas = Image.new("RGBA", (EMOJI_PX * 2, EMOJI_PX * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((EMOJI_PX // 2, EMOJI_PX // 2), text, font=font, embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        raise ValueError("the emoji font has no picture for " + codepoints)
    glyph = canvas.crop(box)
    scale = height / glyph.height
    return glyph.resize((max(1, round(glyph.width * scale)), height), Image.LANCZOS)


def background(seed):
    colour = BACKGROUNDS[int(hashlib.sha1(seed.encode()).hexdigest(), 16) % len(BACKGROUNDS)]
    img = Image.new("RGB", SIZE, colour)
    draw = ImageDraw.Draw(img)
    # A lighter band at the top: the picture reads as lit from above.
    for y in range(SIZE[1] // 2):
        t = 1.0 - y / (SIZE[1] / 2)
        c = tuple(round(v + (255 - v) * 0.5 * t) for v in colour)
        draw.line([(0, y), (SIZE[0], y)], fill=c)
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
        img.save(jpg, "JPEG", quality=90, optimize=True)
    if png:
        img.save(png, "PNG")


def word_picture(word, codepoints, jpg, png, written=False):
    """`written`: the shown picture carries the word too (the creation templates)."""
    if jpg:
        shown = background(word)
        glyph = emoji_image(codepoints, 300 if written else 380)
        top = 24 if written else (SIZE[1] - glyph.height) // 2
        shown.paste(glyph, ((SIZE[0] - glyph.width) // 2, top), glyph)
        if written:
            caption(shown, word, 400, SIZE[0] - 40)
        save(shown, jpg, None)
    if png:
        frame = background(word)
        glyph = emoji_image(codepoints, 300)
        frame.paste(glyph, ((SIZE[0] - glyph.width) // 2, 24), glyph)
        caption(frame, word, 400, SIZE[0] - 40)
        save(frame, None, png)


def scene(codepoint_list, word, jpg, png):
    """Several emoji side by side on a road: the sample street picture."""
    img = background(word)
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 270, SIZE[0], 330], fill=(120, 120, 128))
    for x in range(20, SIZE[0], 80):
        draw.rectangle([x, 297, x + 40, 303], fill=(250, 250, 250))
    step = SIZE[0] // len(codepoint_list)
    for i, cp in enumerate(codepoint_list):
        glyph = emoji_image(cp, 110)
        img.paste(glyph, (i * step + (step - glyph.width) // 2, 290 - glyph.height), glyph)
    caption(img, word, 400, SIZE[0] - 40)
    save(img, jpg, png)


def plain(jpg, png):
    """A quiet sky-blue frame: the clip of a word that has no video of its own."""
    save(background("sky"), jpg, png)
