#!/usr/bin/env python3
"""Writes the spectrum's golden vectors: 1024 16-bit samples each and the 500-int frame that the
spectrum step makes of them, computed here independently of our C++ from the step's own rules:
IEEE doubles in the same order, the platform's sin (Python's math.sin is the C library's), the
angle constant 6.2831852, the iterative twiddle recurrence, magnitudes truncated and capped.
For two vectors the transform's doubles are written too (as hexadecimal floats), so a test can
compare them bit for bit.
    tools/gen_spectrum_golden.py > tests/music/fixtures/spectrum_golden.json"""
import json
import math
import sys

N = 1024
BITS = 10
ANGLE = 6.2831852
BINS = 500
CAP = 8192


def reverse_bits(value):
    result = 0
    for _ in range(BITS):
        result = (result << 1) | (value & 1)
        value >>= 1
    return result


def transform(samples):
    """The bit-reversed copy, then one pass per stage with the twiddle recurrence; (re, im) lists."""
    re = [0.0] * N
    im = [0.0] * N
    for i in range(N):
        # (s - 32768) as an unsigned 32-bit integer, then a double.
        re[reverse_bits(i)] = float((samples[i] - 32768) & 0xFFFFFFFF)
        im[reverse_bits(i)] = 0.0
    b = 2
    while b <= N:
        half = b // 2
        theta = ANGLE / b
        alpha = 2.0 * math.sin(0.5 * theta) * math.sin(0.5 * theta)
        beta = math.sin(theta)
        for g in range(0, N, b):
            wr, wi = 1.0, 0.0
            for k in range(half):
                j = g + k
                m = j + half
                tr = wr * re[m] - wi * im[m]
                ti = wr * im[m] + wi * re[m]
                re[m] = re[j] - tr
                im[m] = im[j] - ti
                re[j] = re[j] + tr
                im[j] = im[j] + ti
                wr, wi = wr - (alpha * wr + beta * wi), wi - (alpha * wi - beta * wr)
        b *= 2
    return re, im


def spectrum(samples):
    re, im = transform(samples)
    frame = [0] * BINS
    for k in range(1, BINS):
        m = int(math.sqrt((re[k] * re[k] + im[k] * im[k]) / 1024.0))
        frame[k] = min(m, CAP)
    return frame, re, im


def clamp16(value):
    return max(-32768, min(32767, value))


def tone(amplitude, bin_number):
    return [clamp16(round(amplitude * math.sin(2.0 * math.pi * bin_number * i / N))) for i in range(N)]


def lcg_noise(seed, amplitude):
    state = seed
    samples = []
    for _ in range(N):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        samples.append((state >> 8) % (2 * amplitude + 1) - amplitude)
    return samples


VECTORS = [
    ("silence", [0] * N, False),
    ("tone_bin16_amplitude100", tone(100, 16), False),
    ("tone_bin32_amplitude600", tone(600, 32), False),
    ("tone_between_bins_40_5", tone(200, 40.5), True),
    ("square_full_scale_period64", [32767 if (i // 32) % 2 == 0 else -32768 for i in range(N)], False),
    ("dc_1000", [1000] * N, False),
    ("lcg_noise", lcg_noise(20261212, 400), True),
]


def main():
    vectors = []
    for name, samples, with_doubles in VECTORS:
        frame, re, im = spectrum(samples)
        vector = {"name": name, "samples": samples, "spectrum": frame}
        if with_doubles:
            vector["re"] = [value.hex() for value in re]
            vector["im"] = [value.hex() for value in im]
        vectors.append(vector)
    json.dump({"vectors": vectors}, sys.stdout, separators=(",", ":"))
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
