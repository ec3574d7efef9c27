"""Keyboard light modes for the golden-frame reference, from the modes' formulas.

Works on a gen_light_golden.Device with the keyboard's extra state. C integer
rules throughout: u8() wraps bytes, cdiv() truncates toward zero.
"""

import light_reference_tables as T

NOKEY = 170


def u8(v):
    return v & 0xFF


def cdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class KeyboardState:
    def __init__(self):
        self.planes = [[0] * 23 for _ in range(4)]  # A, B, C, D
        self.stage = 0
        self.key_state = [0] * 170
        self.key_pressed = [0] * 170
        self.key_phase = [0] * 170
        self.music = [0] * 25
        self.peak = [0] * 25
        self.host = [0] * 6
        self.beat = 0


def grid(c, r):
    """KeyGrid cell, or None outside the grid."""
    if 0 <= c < 23 and 0 <= r < 6:
        return T.KEY_GRID[c][r]
    return None


def is_key(k):
    return k is not None and k < 126


def in_order(k):
    return k if k in T.KEY_ORDER and k != 170 else 170


class Keyboard:
    def __init__(self, dev, step_phase, decay, audio):
        self.d = dev
        self.s = KeyboardState()
        self.step_phase = step_phase
        self.decay_fn = decay
        self.audio = audio

    # -- helpers
    def bright(self):
        return T.BRIGHTNESS[self.d.info["Light"]]

    def fwd(self):
        return self.d.info["Fx"] != 0

    def multi(self):
        return self.d.info["MultiColor"] != 0

    def own(self):
        return self.d.own()

    def led(self, k, colour, level):
        self.d.paint(k, colour, level)

    def colour_of(self, k):
        return T.WHEEL[self.d.cidx[k]] if self.multi() else self.own()

    def by_level(self, k):
        self.led(k, self.colour_of(k), self.bright() * self.d.levels[k] >> 8)

    def decay(self, k, variant):
        self.d.levels[k] = self.decay_fn(self.d.levels[k], variant)

    def rand(self, n):
        return self.d.rand.below(n)

    def union(self, c):
        return self.s.planes[0][c] | self.s.planes[1][c] | self.s.planes[2][c] | self.s.planes[3][c]

    def set_bit(self, c, r):
        for p in self.s.planes:
            p[c] |= 1 << r

    # -- mode start
    def reset_effect_state(self):
        self.d.phase = 0
        self.s.stage = 0
        self.d.cidx = [0] * 170
        self.s.key_state = [0] * 170
        self.d.levels = [0] * 170
        self.s.planes = [[0] * 23 for _ in range(4)]
        self.reset_music_state()

    def reset_music_state(self):
        self.s.music = [0] * 25
        self.s.peak = [0x01010101] * 25

    def start(self, mode):
        self.reset_effect_state()
        if mode == 13:
            self.set_bit(9, 6)
        elif mode == 15:
            for c in range(23):
                for r in range(6):
                    k = T.KEY_GRID[c][r]
                    if k < 126:
                        self.d.levels[k] = T.GRID_START_PHASES[c][r]
                        self.d.cidx[k] = 6 * c
        elif mode == 16:
            self.set_bit(1, 0)
        elif mode == 20:
            pass
        elif mode == 22:
            for c in range(23):
                a = 192 - 8 * c
                for r in range(7):
                    a = u8(a - 35)
                    if a >= 192:
                        a = u8(a - 63)
                    k = T.SPIRAL_GRID[c][r]
                    if k != 255:
                        self.s.key_phase[k] = a
                        self.d.cidx[k] = 7 * c
        else:
            s = 0
            for k in range(170):
                s = (s + 33) % 192
                self.d.cidx[k] = s

    def profile_applied(self, mode):
        self.d.phase = 0
        if mode == 24:
            self.d.cidx = [0] * 170

    # -- ripple planes
    def front(self):
        for c in range(23):
            u = self.union(c)
            for r in range(6):
                if u & (1 << r):
                    k = T.KEY_GRID[c][r]
                    if k < 170:
                        self.d.levels[k] = 255
                        if self.multi():
                            self.d.cidx[k] = self.rand(192)

    def advance(self):
        A, B, C, D = [list(p) for p in self.s.planes]
        nA, nB, nC, nD = [0] * 23, [0] * 23, [0] * 23, [0] * 23
        for c in range(22):
            nA[c] = (A[c] >> 1) | A[c + 1]
            nD[c] = u8(D[c] << 1) | D[c + 1]
        nA[22] = A[22] >> 1
        nD[22] = u8(D[22] << 1)
        for c in range(1, 23):
            nB[c] = (B[c] >> 1) | B[c - 1]
            nC[c] = u8(C[c] << 1) | C[c - 1]
        nB[0] = B[0] >> 1
        nC[0] = u8(C[0] << 1)
        self.s.planes = [nA, nB, nC, nD]

    def sideways(self):
        A, B, C, D = self.s.planes
        nB = [0] + B[:22]
        nD = D[1:] + [0]
        self.s.planes = [[0] * 23, nB, [0] * 23, nD]

    # -- key events
    def key_event(self, mode, p, e):
        if e not in (1, 2) or p >= 170:
            return
        if mode == 7:
            self.s.key_state[p] = e
            self.d.levels[p] = 255
            self.d.cidx[p] = self.rand(192)
        elif mode in (8, 9):
            self.ripple_at(p, e)
        elif mode == 25:
            self.spread(p, e)

    def ripple_at(self, p, e):
        if e != 1:
            return
        for c in range(23):
            for r in range(6):
                if T.KEY_GRID[c][r] == p:
                    self.set_bit(c, r)
                    return

    ORTH = [(0, -1), (0, 1), (-1, 0), (1, 0)]
    NEAR = [(0, -2), (0, 2), (-1, -1), (1, -1), (-1, 1), (1, 1)]
    FAR = [(-2, 0), (2, 0)]

    def neighbours(self, c, r):
        out = []
        for group, add, drop in ((self.ORTH, 150, 15), (self.NEAR, 90, 90), (self.FAR, 60, 90)):
            for dc, dr in group:
                k = grid(c + dc, r + dr)
                if is_key(k):
                    out.append((c + dc, r + dr, k, add, drop))
        return out

    def neighbour_lit(self, c, r, p):
        cells = [(c, r)] + [(nc, nr) for nc, nr, _, _, _ in self.neighbours(c, r)]
        for nc, nr in cells:
            k = grid(nc, nr)
            if is_key(k) and k != p and self.s.key_pressed[k] == 1:
                return 1
        return 0

    def spread(self, p, e):
        if p >= 126:
            return
        found = None
        for c in range(23):
            for r in range(6):
                if found is None and T.KEY_GRID[c][r] == p:
                    found = (c, r)
        if found is None:
            return
        c, r = found
        if e == 1:
            self.s.key_state[p] = 1
            self.s.key_pressed[p] = 1
            self.d.levels[p] = 255
            for _, _, k, add, _ in self.neighbours(c, r):
                self.d.levels[k] = min(self.d.levels[k] + add, 255)
                self.s.key_state[k] = 1
        else:
            for nc, nr, k, _, drop in self.neighbours(c, r):
                if self.neighbour_lit(nc, nr, p) == 0:
                    self.s.key_state[k] = 2
                    self.d.levels[k] = max(self.d.levels[k] - drop, 0)
            if self.neighbour_lit(c, r, p) != 1:
                self.s.key_state[p] = 2
            self.s.key_pressed[p] = 0

    # -- generators
    def columns(self, i, lim, unit, curve):
        for c in range(23):
            for r in range(6):
                k = T.KEY_GRID[c][r]
                if k < 126:
                    if curve is None:
                        self.led(k, T.WHEEL[i], self.bright())
                    else:
                        self.led(k, self.own(), self.bright() * curve[i] >> 8)
            i = (i + unit) % lim

    def m1(self):
        if self.multi():
            self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
            self.columns((self.d.phase + 1) % 192, 192, 7, None)
        else:
            self.d.phase = self.step_phase(self.fwd(), 96, self.d.phase, 1)
            self.columns((self.d.phase + 1) % 96, 96, 7, T.WAVE)

    def m2(self):
        if self.multi():
            self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
            self.columns(self.d.phase, 192, 2, None)
        else:
            self.d.phase = self.step_phase(self.fwd(), 128, self.d.phase, 1)
            self.columns(self.d.phase, 128, 7, T.FLARE)

    def m3(self):
        lim = 192 if self.multi() else 96
        self.d.phase = self.step_phase(self.fwd(), lim, self.d.phase, 1)
        i = self.d.phase
        for k in T.KEY_ORDER:
            if k == 170:
                continue
            if self.multi():
                self.led(k, T.WHEEL[i], self.bright())
            else:
                self.led(k, self.own(), self.bright() * T.WAVE[i] >> 8)
            i = (i + 5) % lim

    def m5(self):
        self.d.phase = u8(self.d.phase + 1)
        if self.d.phase >= 128:
            self.d.phase = 0
        for c in range(23):
            colour = T.WHEEL[7 * c] if self.multi() else self.own()
            for r in range(6):
                k = T.KEY_GRID[c][r]
                if k < 126:
                    self.led(k, colour, T.BREATH[self.d.phase] * self.bright() >> 8)

    def m6(self):
        if self.multi():
            for i in range(12):
                n = 138 - 12 * i
                for k in T.DIAGONAL_GRID[i]:
                    if in_order(k) < 126:
                        self.led(k, T.WHEEL[n], self.bright())
        else:
            for k in range(self.d.count):
                self.led(k, self.own(), self.bright())

    def m7(self):  # and 25
        for k in range(126):
            if self.s.key_state[k] == 1:
                self.d.levels[k] = min(self.d.levels[k] + 15, 255)
            elif self.s.key_state[k] == 2:
                self.d.levels[k] = max(self.d.levels[k] - 5, 0)
            self.by_level(k)

    def m8(self):
        self.front()
        self.advance()
        for k in range(126):
            self.decay(k, 8)
            self.d.cidx[k] = self.step_phase(True, 192, self.d.cidx[k], 7)
            self.by_level(k)

    def m9(self):
        self.front()
        self.sideways()
        for k in range(126):
            self.decay(k, 9)
            self.by_level(k)

    def m10(self):
        for _ in range(6):
            k = T.SPARKLE_KEYS[T.SPARKLE_PICKS[self.rand(112)]]
            if k != 170:
                self.d.cidx[k] = self.rand(192)
                self.d.levels[k] = 255
        for k in range(126):
            self.decay(k, 10)
            self.by_level(k)

    def m11(self):
        for k in range(170):
            self.d.cidx[k] = u8(self.d.cidx[k] + 1)
            if self.d.cidx[k] >= 192:
                self.d.cidx[k] = 0
            if k < 126:
                self.led(k, T.WHEEL[self.d.cidx[k]], self.bright())

    def m12(self):
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        i = (self.d.phase + 1) % 192
        for r in range(6):
            for c in range(23):
                k = T.KEY_GRID[c][r]
                if k < 126:
                    self.led(k, T.WHEEL[i], self.bright())
            i = (i + 24) % 192

    def decay_all(self, variant):
        for k in range(126):
            self.decay(k, variant)
            self.by_level(k)

    def m13(self):
        u = self.union(9)
        if u == 1:
            self.set_bit(9, 0)
        elif u == 0x40:
            self.set_bit(9, 6)
        if self.s.stage > 1:
            self.s.stage = 0
            self.front()
            self.advance()
        self.s.stage = u8(self.s.stage + 1)
        self.decay_all(13)

    def m14(self):
        def light(k):
            if k < 126:
                self.d.levels[k] = 255
                if self.multi():
                    self.d.cidx[k] = self.rand(192)
        if self.s.stage > 4:
            self.s.stage = 0
        st = self.s.stage
        if st == 0:
            if self.d.phase > 19:
                self.d.phase = 0
            for k in T.SWEEP_ROWS[self.d.phase]:
                if k != 255:
                    light(k)
            self.d.phase += 1
            if self.d.phase > 19:
                self.d.phase = 0
                self.s.stage = 1
        elif st == 1:
            if self.d.phase <= 30:
                for k in T.SWEEP_PAIRS[self.d.phase % 16]:
                    light(k)
                self.d.phase += 1
            elif self.d.levels[50] == 0:
                self.s.stage = 2
                self.d.phase = 0
        elif st == 2:
            self.ripple_at(71, 1)
            self.s.stage = 3
        elif st == 3:
            self.front()
            self.advance()
            if self.d.levels[0] != 0:
                self.s.stage = 4
        elif st == 4:
            if self.d.levels[0] == 0:
                self.s.stage = 0
                self.d.phase = 0
        self.decay_all(14)

    def m15(self):
        for k in T.KEY_ORDER:
            if k < 126:
                self.d.levels[k] = u8(self.d.levels[k] + 2)
                if self.d.levels[k] >= 192:
                    self.d.levels[k] = 0
                    self.d.cidx[k] = self.rand(192)
                self.led(k, self.colour_of(k), self.bright() * T.FLARE[self.d.levels[k]] >> 8)

    def m16(self):
        if self.union(1) == 1:
            self.set_bit(1, 0)
        if self.union(22) == 0x40:
            self.set_bit(22, 6)
        self.front()
        self.advance()
        for k in T.KEY_ORDER:
            if k < 126:
                self.decay(k, 16)
                self.by_level(k)

    def m17(self):
        self.d.phase = 0
        entry = {1: 25, 2: 70, 3: 95}.get(self.d.info["ZZCCLedMode"], 174)
        for k in range(self.d.count):
            self.led(k, T.WHEEL[entry], self.bright())

    def m18(self):
        a = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        self.d.phase = a
        for i in range(12):
            a = (a + 7) % 192
            for k in T.DIAGONAL_GRID[i]:
                if in_order(k) < 170:
                    self.led(k, T.WHEEL[a], self.bright())

    def m21(self):
        if self.fwd():
            p = self.d.phase
            if p > 169:
                self.d.phase = 0
            else:
                if T.CHASE_ORDER[p] != 170:
                    self.d.levels[T.CHASE_ORDER[p]] = 254
                self.d.phase = p + 1
        else:
            if self.d.phase == 0 or self.d.phase > 170:
                self.d.phase = 170
            else:
                p = self.d.phase - 1
                if T.CHASE_ORDER[p] != 170:
                    self.d.levels[T.CHASE_ORDER[p]] = 254
                self.d.phase = p
        for k in T.KEY_ORDER:
            if k != 170:
                self.decay(k, 21)
                self.by_level(k)

    def m22(self):
        for k in T.KEY_ORDER:
            if k != 170:
                self.s.key_phase[k] = u8(self.s.key_phase[k] + 1)
                if self.s.key_phase[k] >= 192:
                    self.s.key_phase[k] = 0
                    self.d.cidx[k] = self.rand(192)
                self.led(k, self.colour_of(k), self.bright() * T.FLARE[self.s.key_phase[k]] >> 8)

    def m24(self):
        self.d.phase = self.step_phase(self.fwd(), 52, self.d.phase, 1)
        for k in T.RAIN_PATH[self.d.phase]:
            if k != 170:
                self.d.levels[k] = 255
                self.d.cidx[k] = 0
        for k in range(170):
            if self.d.levels[k] != 0:
                self.d.levels[k] = max(self.d.levels[k] - 5, 0)
            if self.d.cidx[k] != 255:
                self.d.cidx[k] = min(self.d.cidx[k] + 3, 255)
            if self.multi():
                self.led(k, T.WHEEL[self.d.cidx[k]], self.bright())
            else:
                self.led(k, self.own(), self.bright() * self.d.levels[k] >> 8)

    def m30(self):
        colour = tuple(u8(v) for v in self.s.host[:3])
        for k in range(self.d.count):
            self.led(k, colour, self.bright())

    # -- music
    def height(self, v, cap):
        h = 600 - cdiv(v * 600, 2000)
        return 500 if cap and h < 0 else h

    def take(self):
        levels = list(self.s.music)
        self.s.music = [0] * 25
        return levels

    def bg(self):
        a = self.audio
        return (a["BkColorR"], a["BkColorG"], a["BkColorB"])

    def fg(self):
        a = self.audio
        return (a["FgColorR"], a["FgColorG"], a["FgColorB"])

    def seven(self):
        return self.audio["SevenColorFlags"] != 0

    def dark(self, k):
        return self.d.levels[k] < 10

    def absent_or_dark(self, k):
        return k is None or k >= 170 or self.dark(k)

    def bar(self, k, fg):
        self.d.levels[k] = 255
        self.led(k, fg, self.bright() * 255 >> 8)

    def rest(self, k, fg):
        if self.dark(k):
            self.led(k, self.bg(), self.bright())
        else:
            self.led(k, fg, self.bright() * self.d.levels[k] >> 8)

    def music(self):
        mode = self.audio["AudioMode"]
        if mode in (0, 1, 3, 4, 5, 6):
            getattr(self, "music%d" % mode)(self.take())
        elif mode == 2:
            self.music2()

    def music0(self, L):
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        c = self.d.phase
        for x in range(23):
            n = cdiv((self.height(L[x], False) + 100) * 6, 600)
            c = (c + 10) % 192
            fg = T.WHEEL[c] if self.seven() else self.fg()
            for r in range(6):
                k = T.KEY_GRID[x][r]
                if k >= 126:
                    continue
                if r == 0 or self.absent_or_dark(T.KEY_GRID[x][r - 1]):
                    self.decay(k, 29)
                if r >= n:
                    self.bar(k, fg)
                else:
                    self.rest(k, fg)

    def bands(self, L, groups):
        out, at = [], 0
        for g in groups:
            out.append(cdiv(sum(L[at:at + g]), 3))
            at += g
        return out

    def music5(self, L):
        b = self.bands(L, [2, 3, 3, 4, 5, 7])
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        for r in range(6):
            n = 23 - cdiv((self.height(b[5 - r], True) + 100) * 23, 600)
            c = self.d.phase
            for x in range(23):
                c = (c + 3) % 192
                fg = T.WHEEL[c] if self.seven() else self.fg()
                k = T.KEY_GRID[x][r]
                if k >= 126:
                    continue
                if x >= 21 or self.absent_or_dark(grid(x + 1, r)):
                    self.decay(k, 29)
                if x <= n:
                    self.bar(k, fg)
                else:
                    self.rest(k, fg)

    def music6(self, L):
        b = self.bands(L, [2, 2, 3, 4, 5, 5])
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        for r in range(6):
            n = cdiv(self.height(b[r], True) * 23, 600)
            c = self.d.phase
            for x in range(23):
                k = T.KEY_GRID[x][r]
                if k >= 126:
                    continue
                if r % 2 == 1:
                    if x >= 21 or self.absent_or_dark(grid(x + 1, r)):
                        self.decay(k, 29)
                    is_bar = x <= 23 - n
                else:
                    if x < 2 or self.absent_or_dark(grid(x - 1, r)):
                        self.decay(k, 29)
                    is_bar = x >= n
                fg = self.fg()
                if self.seven() and (is_bar or not self.dark(k)):
                    c = (c + 2) % 192
                    fg = T.WHEEL[c]
                if is_bar:
                    self.bar(k, fg)
                else:
                    self.rest(k, fg)

    def music1(self, L):
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        self.d.color_index = self.step_phase(self.fwd(), 25, self.d.color_index, 1)
        o = self.d.color_index
        for r in range(6):
            o = (o + 3) % 25
            left = cdiv((self.height(L[o], True) + 100) * 12, 600)
            right = cdiv((self.height(L[2 * r + 1], True) + 100) * 12, 600)
            c = self.d.phase
            for x in range(23):
                c = (c + 7) % 192
                fg = T.WHEEL[c] if self.seven() else self.fg()
                k = T.KEY_GRID[x][r]
                if k >= 126:
                    continue
                if x <= 8:
                    if self.absent_or_dark(grid(x - 1, r)):
                        self.decay(k, 29)
                    is_bar = x >= left
                else:
                    if x >= 21 or self.absent_or_dark(grid(x + 1, r)):
                        self.decay(k, 29)
                    is_bar = x - 9 <= 12 - right
                if is_bar:
                    self.bar(k, fg)
                else:
                    self.rest(k, fg)

    def music3(self, L):
        q = cdiv(cdiv(sum(self.height(v, True) for v in L), 25) * 20, 600)
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, q)
        c = self.d.phase
        for i in range(12):
            c = (c + 9) % 192
            for k in T.DIAGONAL_GRID[i]:
                if in_order(k) >= 126:
                    continue
                if i < 20 - q:
                    self.d.levels[k] = 255
                    colour = T.WHEEL[c]
                else:
                    self.decay(k, 0)
                    colour = tuple(self.d.frame[k][:3])
                self.led(k, colour, self.bright() * self.d.levels[k] >> 8)

    def music4(self, L):
        self.d.phase = self.step_phase(self.fwd(), 192, self.d.phase, 1)
        o = self.d.color_index
        for x in range(23):
            o = (o + 1) % 25
            n = cdiv((self.height(L[o], False) + 100) * 6, 600)
            bottom = T.KEY_GRID[x][5]
            if bottom >= 126:
                continue
            for r in range(6):
                if self.s.peak[x] and self.dark(bottom):
                    self.s.peak[x] = 0
                k = T.KEY_GRID[x][r]
                if k >= 126:
                    continue
                above = T.KEY_GRID[x][r - 1] if r > 0 else None
                if r == 0 or above >= 170 or self.d.levels[above] < 5:
                    self.decay(k, 29)
                if self.dark(k):
                    self.led(k, self.bg(), self.bright())
                else:
                    fg = T.WHEEL[self.d.cidx[k]] if self.seven() else self.fg()
                    self.led(k, fg, self.bright() * self.d.levels[k] >> 8)
                if r >= n and self.s.peak[x] == 0:
                    self.d.levels[k] = 255
                    self.s.peak[x] = 1

    def music2(self):
        self.front()
        self.advance()
        for k in range(170):
            self.decay(k, 29)
            self.d.cidx[k] = self.step_phase(True, 192, self.d.cidx[k], 9)
            if self.d.levels[k] > 9:
                fg = T.WHEEL[self.d.cidx[k]] if self.seven() else self.fg()
                self.led(k, fg, self.bright() * self.d.levels[k] >> 8)
            else:
                self.led(k, self.bg(), self.bright())

    # UI thread input.
    def set_music_levels(self, levels, mode):
        copied = (list(levels) + [0] * 25)[:25]
        if mode == 29 and self.audio["AudioMode"] == 2:
            loud = 25 - cdiv(cdiv(sum(self.height(v, True) for v in copied), 25) * 25, 600)
            self.s.beat += loud
            if self.s.beat > 70:
                self.s.beat = 0
                return True  # a ripple at key 51
            return False
        self.s.music = copied
        return False

    def set_music_bands(self, values):
        self.s.host = (list(values) + [0] * 6)[:6]

    GENERATORS = {1: "m1", 2: "m2", 3: "m3", 5: "m5", 6: "m6", 7: "m7", 8: "m8", 9: "m9",
                  10: "m10", 11: "m11", 12: "m12", 13: "m13", 14: "m14", 15: "m15", 16: "m16",
                  17: "m17", 18: "m18", 21: "m21", 22: "m22", 24: "m24", 25: "m7",
                  29: "music", 30: "m30"}

    def step(self, mode):
        name = self.GENERATORS.get(mode)
        if name:
            getattr(self, name)()
