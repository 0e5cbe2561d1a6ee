"""pngdiff.py A B [X,Y,W,H]: prints the number of pixels that differ between two pictures of the
same size, each an 8-bit RGB or RGBA PNG file or a binary PPM (P6, 8-bit), in the whole picture
or in the rectangle given (exit 2 when a file cannot be read or the sizes differ)."""
import struct
import sys
import zlib


def read_ppm(path, data):
    fields, pos = [], 2
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(int(data[start:pos]))
    width, height, top = fields
    if top != 255:
        raise ValueError(path + ": not an 8-bit PPM")
    pos += 1
    stride = 3 * width
    if len(data) < pos + stride * height:
        raise ValueError(path + ": a short PPM")
    return width, height, [data[pos + y * stride:pos + (y + 1) * stride] for y in range(height)]


def read(path):
    data = open(path, "rb").read()
    if data[:2] == b"P6":
        return read_ppm(path, data)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError(path + ": not 8-bit RGB(A)")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[i] for i in range(stride) if i % channels < 3))
        previous = line
    return width, height, rows


try:
    wa, ha, a = read(sys.argv[1])
    wb, hb, b = read(sys.argv[2])
except (OSError, ValueError) as error:
    print(error)
    sys.exit(2)
if (wa, ha) != (wb, hb):
    print("sizes differ: %dx%d, %dx%d" % (wa, ha, wb, hb))
    sys.exit(2)
x0, y0, w, h = 0, 0, wa, ha
if len(sys.argv) > 3:
    x0, y0, w, h = (int(v) for v in sys.argv[3].split(","))
xs = range(max(x0, 0), min(x0 + w, wa))
print(sum(1 for y in range(max(y0, 0), min(y0 + h, ha)) for x in xs
          if a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]))
