#!/usr/bin/env python3
"""Saves the screen of the X display in $DISPLAY as a PNG file: screenshot.py <file.png>

The screen is read with one GetImage of the root window, which gives the pixels the X server shows. xwd -root
does not: on a screen whose windows carry colormaps of their own (Wine gives every window one) it puts the
picture together window by window, and a window lying wholly inside another one comes out black.
"""
import ctypes
import ctypes.util
import os
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels need them.
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte)), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int),
                ('red_mask', ctypes.c_ulong), ('green_mask', ctypes.c_ulong), ('blue_mask', ctypes.c_ulong)]


def grab():
    name = ctypes.util.find_library('X11') or 'libX11.so.6'
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XRootWindow.restype = ctypes.c_ulong
    x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(os.environ.get('DISPLAY', '').encode() or None)
    if not display:
        raise SystemExit('cannot open the display %r' % os.environ.get('DISPLAY'))
    screen = x11.XDefaultScreen(display)
    width, height = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    z_pixmap, all_planes = 2, 0xFFFFFFFF
    pointer = x11.XGetImage(display, x11.XRootWindow(display, screen), 0, 0, width, height, all_planes, z_pixmap)
    if not pointer:
        raise SystemExit('the screen cannot be read')
    image = pointer.contents
    if image.bits_per_pixel not in (24, 32):
        raise SystemExit('only 24 or 32 bits per pixel are supported, got %d' % image.bits_per_pixel)
    data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    fields = (image.width, image.height, image.bytes_per_line, image.bits_per_pixel // 8,
              'little' if image.byte_order == 0 else 'big', image.red_mask, image.green_mask, image.blue_mask)
    x11.XCloseDisplay(display)
    return data, fields


def shift(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s


def write_png(data, fields, target):
    width, height, stride, step, order, red, green, blue = fields
    rs, gs, bs = shift(red), shift(green), shift(blue)
    rows = []
    for y in range(height):
        start = y * stride
        row = bytearray(b'\0')
        for x in range(width):
            pixel = int.from_bytes(data[start + x * step: start + x * step + step], order)
            row += bytes(((pixel & red) >> rs, (pixel & green) >> gs, (pixel & blue) >> bs))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    with open(target, 'wb') as out:
        out.write(png)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        raise SystemExit('usage: screenshot.py <file.png>')
    write_png(*grab(), sys.argv[1])
