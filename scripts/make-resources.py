#!/usr/bin/env python3
"""Makes the program's own sounds and pictures in resources/.

Everything is synthesised here (standard library only), so the files are the
project's own. Run it again after changing a shape or a tone; the output is
committed.
"""
import math
import os
import struct
import wave
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
RATE = 22050


def tone(parts, volume=0.5):
    """parts: list of (frequency Hz or 0 for silence, seconds)."""
    samples = []
    for freq, secs in parts:
        n = int(RATE * secs)
        for i in range(n):
            env = min(1.0, i / (RATE * 0.005), (n - i) / (RATE * 0.01))  # soft edges
            v = math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            samples.append(int(32767 * volume * env * v))
    return samples


def sweep(f0, f1, secs, volume=0.5):
    n = int(RATE * secs)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        env = min(1.0, i / (RATE * 0.005), (n - i) / (RATE * 0.02))
        out.append(int(32767 * volume * env * math.sin(phase)))
    return out


def write_wav(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


SOUNDS = {
    "Bop.wav": tone([(660, 0.07)]),
    "Msg.wav": tone([(880, 0.08), (0, 0.04), (1175, 0.12)]),
    "RadioBeep_t.wav": tone([(1000, 0.06), (0, 0.05), (1000, 0.06)]),
    "TuutTuut.wav": tone([(440, 0.12), (0, 0.06), (440, 0.12)]),
    "Whit.wav": sweep(1800, 600, 0.12),
    "Zoum.wav": sweep(300, 1500, 0.25),
    "Mail_Sent_t.wav": sweep(500, 1400, 0.15) + tone([(1400, 0.08)]),
}


def png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def disc(rgb, size):
    r0 = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r0, y + 0.5 - r0)
        a = max(0.0, min(1.0, r0 - 0.5 - d + 0.5))
        # a light spot towards the top left gives the dot some depth
        spot = max(0.0, 1.0 - math.hypot(x + 0.5 - r0 * 0.7, y + 0.5 - r0 * 0.7) / r0)
        c = [min(255, int(v + (255 - v) * 0.45 * spot)) for v in rgb]
        return (c[0], c[1], c[2], int(255 * a))
    return pixel


def envelope_icon(size):
    s = size / 128.0

    def pixel(x, y):
        fx, fy = x / s, y / s
        # rounded square background
        if 8 <= fx <= 120 and 8 <= fy <= 120:
            if 28 <= fx <= 100 and 40 <= fy <= 92:
                # envelope with its flap
                if abs((fx - 64) * 0.72 - (fy - 40)) < 2.2 or abs(-(fx - 64) * 0.72 - (fy - 40)) < 2.2:
                    return (60, 60, 70, 255)
                return (250, 250, 245, 255)
            if 92 <= fx <= 112 and 14 <= fy <= 34:  # the filter's red dot
                return (220, 40, 40, 255) if math.hypot(fx - 102, fy - 24) < 9 else (40, 90, 160, 255)
            return (40, 90, 160, 255)
        return (0, 0, 0, 0)
    return pixel


def connect_icon(size):
    s = size / 32.0

    def pixel(x, y):
        fx, fy = x / s, y / s
        plug = (6 <= fx <= 14 and 12 <= fy <= 20) or (18 <= fx <= 26 and 12 <= fy <= 20)
        prong = (14 <= fx <= 18 and (13 <= fy <= 14.5 or 17.5 <= fy <= 19))
        cable = (0 <= fx <= 6 or 26 <= fx <= 32) and 15 <= fy <= 17
        if plug:
            return (50, 120, 60, 255)
        if prong or cable:
            return (90, 90, 90, 255)
        return (0, 0, 0, 0)
    return pixel


def dev_logo(width, height):
    """The authors' logo: a band of three dots and a rising line."""
    s = height / 22.0

    def pixel(x, y):
        fx, fy = x / s, y / s
        for cx, rgb in ((11, (210, 30, 30)), (27, (140, 140, 140)), (43, (30, 170, 50))):
            if math.hypot(fx - cx, fy - 11) < 6:
                return rgb + (255,)
        if 56 <= fx <= 146:
            line = 17 - (fx - 56) * 12 / 90.0
            if abs(fy - line) < 1.6:
                return (40, 90, 160, 255)
        return (0, 0, 0, 0)
    return pixel


PICTURES = {
    "IconApp_128": (128, envelope_icon),
    "ImgConnect": (32, connect_icon),
    "PtitPointRouge": (10, lambda n: disc((210, 30, 30), n)),
    "PtitPointGris": (10, lambda n: disc((140, 140, 140), n)),
    "PtitPointVert": (10, lambda n: disc((30, 170, 50), n)),
}

# Pictures that are not square: (width, height) at the plain density.
BANDS = {
    "DevLogo": ((148, 22), dev_logo),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, samples in SOUNDS.items():
        write_wav(name, samples)
    for name, (base, maker) in PICTURES.items():
        for density, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
            n = base * density
            with open(os.path.join(OUT, "%s%s.png" % (name, suffix)), "wb") as f:
                f.write(png(n, n, maker(n)))
    for name, ((w, h), maker) in BANDS.items():
        for density, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
            with open(os.path.join(OUT, "%s%s.png" % (name, suffix)), "wb") as f:
                f.write(png(w * density, h * density, maker(w * density, h * density)))


if __name__ == "__main__":
    main()
