#!/usr/bin/env python3
"""Works out the expected scrambling vectors of tst_elementfile.cpp on its own.

The cipher is RC4 whose exchanges are three exclusive-or steps, so exchanging an
entry with itself leaves 0 in it. Run it to reproduce the constants in the test.
"""
import base64


def xor_swap(s, a, b):
    s[a] ^= s[b]
    s[b] ^= s[a]
    s[a] ^= s[b]


def cipher(data: bytes, key: bytes) -> bytes:
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        xor_swap(s, i, j)
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        xor_swap(s, i, j)
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def standard_rc4(data: bytes, key: bytes) -> bytes:
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


if __name__ == "__main__":
    for pw in ["1234", "abcdefgh", "Pa$$w0rd16chars!"]:
        print("password", pw, cipher(pw.encode("latin-1"), b"vespin").hex().upper())
    print("korbel Hello", cipher(b"Hello", b"korbel").hex().upper())
    print("key Key text Plaintext", cipher(b"Plaintext", b"Key").hex().upper())
    print("standard Key Plaintext", standard_rc4(b"Plaintext", b"Key").hex().upper())
    long = bytes(range(256)) * 16
    a = cipher(long, b"korbel")
    b = standard_rc4(long, b"korbel")
    print("first difference at", next(i for i in range(len(a)) if a[i] != b[i]))
    print("zeros4096 korbel first16", cipher(bytes(4096), b"korbel")[:16].hex().upper())
    print("zeros4096 korbel last16", cipher(bytes(4096), b"korbel")[-16:].hex().upper())
    plain = bytes.fromhex("ACA1238500000000")
    print("scrambled form of AC A1 23 85 00 00 00 00",
          cipher(base64.b64encode(plain), b"korbel").hex().upper())
