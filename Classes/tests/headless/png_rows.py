"""The pixel rows of a picture the player writes (8-bit RGB PNG without interlacing), for the
headless groups' checks of what a screen shows: rows(path)[y][3 * x:3 * x + 3] is the pixel at
x, y."""
import struct
import zlib


def predicted(kind, a, b, c):  # the PNG row filters: left, up, average, Paeth
    if kind == 1:
        return a
    if kind == 2:
        return b
    if kind == 3:
        return (a + b) // 2
    if kind == 4:
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else b if pb <= pc else c
    return 0


def rows(path):
    data = open(path, 'rb').read()
    pos, packed = 8, b''
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert (depth, colour, interlace) == (8, 2, 0), 'not an 8-bit RGB picture'
        elif kind == b'IDAT':
            packed += body
        pos += 12 + size
    raw, stride = zlib.decompress(packed), width * 3 + 1
    out, prev = [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a = line[i - 3] if i >= 3 else 0
            c = prev[i - 3] if i >= 3 else 0
            line[i] = (line[i] + predicted(kind, a, prev[i], c)) & 255
        out.append(line)
        prev = line
    return out
