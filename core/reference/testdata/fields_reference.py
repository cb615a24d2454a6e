#!/usr/bin/env python3
"""Independent reference of the six magnet field kernels.

Written from the formulas alone, without the C++ code, to derive the expected
values of the kernel tests and the golden result files. Single-precision steps
are emulated by rounding every double result to float (exact for + - * / and
sqrt of float operands); the float and double elementary functions (logf,
atanf, cosf, sinf, tanf and log, atan, cos, sin, sqrt) are called from the C
library through ctypes, so they are the very functions the C++ code calls.

Usage:
  fields_reference.py kernel <axial|radial|diametric|plate|segment|trapezoid> args...
  fields_reference.py table <type 1-6> <24 element parameters> <material: 8 ints>
  fields_reference.py file <type> <Hr.xls|Hz.xls|H_fi.xls> <24 params> <8 ints>

Kernel results are printed as C hex-float literals. Non-finite terms are not
treated: the reference is for regular points.
"""

import ctypes
import math
import sys

_libm = ctypes.CDLL("libm.so.6")


def _fn(name, ctype):
    fn = getattr(_libm, name)
    fn.restype = ctype
    fn.argtypes = [ctype]
    return fn


logf = _fn("logf", ctypes.c_float)
atanf = _fn("atanf", ctypes.c_float)
cosf = _fn("cosf", ctypes.c_float)
sinf = _fn("sinf", ctypes.c_float)
tanf = _fn("tanf", ctypes.c_float)
sqrtf = _fn("sqrtf", ctypes.c_float)
log = _fn("log", ctypes.c_double)
atan = _fn("atan", ctypes.c_double)
cos = _fn("cos", ctypes.c_double)
sin = _fn("sin", ctypes.c_double)
sqrt = _fn("sqrt", ctypes.c_double)


def f(x):
    """Round a double to single precision (overflow gives infinity)."""
    return ctypes.c_float(x).value


def trunc_int(x):
    return int(x)  # toward zero


def hexf(x):
    """A float value as a C++ hex-float literal."""
    if x != x:
        return "NAN"
    if x == 0.0:
        return "-0.0f" if math.copysign(1.0, x) < 0 else "0.0f"
    if math.isinf(x):
        return "-INFINITY" if x < 0 else "INFINITY"
    h = float(x).hex()  # e.g. -0x1.47ae140000000p-3
    mant, exp = h.split("p")
    if "." in mant:
        mant = mant.rstrip("0").rstrip(".")
    return f"{mant}p{exp}f"


# ---------------------------------------------------------------- kernels

def axial(R1, R2, H, r, z):
    """Axially magnetized ring: (Hz, Hr); Hz with the physical sign."""
    h = f(H / 2)
    zt = f(h - z)
    zb = f(f(-H / 2) - z)
    if r >= 0.001:
        sz = 0.0
        sr = 0.0
        edges = [(R2, zt), (R1, zt), (R2, zb), (R1, zb)]
        for i in range(6283):
            c = cos(0.001 * i + 0.0005)
            fz = []
            fr1 = []
            fr2 = []
            fr3 = []
            for R, zeta in edges:
                Q = f(f(R * R) + f(r * r))
                P = f(f(2 * R) * r)
                Z = f(zeta * zeta)
                S = sqrt((Q - P * c) + Z)
                V = (R - r * c) + S
                fz.append(zeta * (R + S) / (V * S))
                fr1.append((r - R * c) / S)
                fr2.append(c * log(2 * abs(V)))
                fr3.append((r * c) * ((r - R * c) - c * S) / (abs(V) * S))

            def E(t):
                return ((t[0] - t[1]) - t[2]) + t[3]

            sz += 0.001 * E(fz)
            sr += 0.001 * ((E(fr1) + E(fr2)) + E(fr3))
        return -f(-0.0796 * sz), f(-0.0796 * sr)
    t = f(h - z)
    u = f(h + z)

    def q(R, w):
        return f(w / sqrtf(f(f(R * R) + f(w * w))))

    if R1 >= 0.001:
        K = f(f(f(q(R1, t) - q(R2, t)) + q(R1, u)) - q(R2, u))
    elif abs(f(z - h)) < 0.001:
        K = f(f(f(1 - q(R2, t)) + q(R1, u)) - q(R2, u))
    elif abs(f(z + h)) < 0.001:
        K = f(f(f(1 + q(R1, t)) - q(R2, t)) - q(R2, u))
    elif f(abs(z) - h) >= 0.001:
        K = f(-q(R2, t) - q(R2, u))
    else:
        K = f(f(2 - q(R2, t)) - q(R2, u))
    sz = -6.283185307179586 * K
    return -f(-0.0796 * sz), f(-0.0796 * 0.0)


def radial(R1, R2, H, r, z):
    """Radially magnetized ring: (Hz, Hr)."""
    h = f(H / 2)
    mh = f(-H / 2)

    def U(rho, zeta):
        s_ = 0.0
        for i in range(3142):
            psi = 0.001 * i + 0.0005
            c = cos(psi)
            s = sin(psi)

            def P(R, w, ww):
                S = sqrt(((f(R * R) + rho * rho) - (f(2 * R) * rho) * c) + ww)
                return (((0.5 * rho) * c) * log((S - w) / (S + w)) + w * log((R - rho * c) + S)) - \
                    (rho * s) * atan((w * (R - rho * c)) / ((rho * s) * S))

            wt = zeta - h
            wwt = (h - zeta) * (h - zeta)
            wb = zeta + h
            wwb = (mh - zeta) * (mh - zeta)
            s_ += 0.001 * ((P(R2, wt, wwt) - P(R1, wt, wwt)) - (P(R2, wb, wwb) - P(R1, wb, wwb)))
        return -0.159 * s_

    if r >= 0.001:
        u0 = U(r, z)
        Hr = f((U(r + 0.1, z) - u0) / 0.1)
        Hz = f((U(r, z + 0.1) - u0) / 0.1)
        return Hz, Hr
    a = z - h
    b = z + h

    def g(R, w):
        return R / sqrt(f(R * R) + w * w)

    def L(w):
        return log((R2 + sqrt(f(R2 * R2) + w * w)) / (R1 + sqrt(f(R1 * R1) + w * w)))

    X = ((((g(R2, a) - g(R2, b)) - g(R1, a)) + g(R1, b)) + L(b)) - L(a)
    return f(0.5 * X), 0.0


def diametric(R1, R2, H, r, z, fi):
    """Diametrically magnetized ring: (Hz, Hr, H_fi)."""
    cf = cosf(fi)
    sf = sinf(fi)
    h = f(H / 2)
    zt = f(h - z)
    zb = f(f(-H / 2) - z)
    edges = [(R2, zt), (R1, zt), (R2, zb), (R1, zb)]
    sz = sr = sp = 0.0
    for i in range(3142):
        psi = 0.001 * i + 0.0005
        c = cos(psi)
        s = sin(psi)
        fz = []
        fr = []
        fp = []
        for R, zeta in edges:
            Q = f(f(R * R) + f(r * r)) - f(f(2 * R) * r) * c
            S = sqrt(Q + f(zeta * zeta))
            fz.append((f(R * cf) * c) / S)
            fr.append((((R * c) * (r - R * c)) * zeta) / (S * Q))
            fp.append(((f(f(f(R * R) * sf) * zeta) * s) * s) / (S * Q))

        def E(t):
            return ((t[0] - t[1]) - t[2]) + t[3]

        sz += 0.001 * E(fz)
        sr += 0.001 * E(fr)
        sp += 0.001 * E(fp)
    return f(0.159 * sz), f((0.159 * cf) * sr), f(0.159 * sp)


def plate(A, B, H, x, y, z):
    """Plate magnetized along z: (accepted, Hx, Hy, Hz or None); Hx, Hy physical sign."""
    def near(v, half):
        return abs(f(v - half)) <= 0.01 or abs(f(v + half)) <= 0.01

    nz = near(z, f(H / 2))
    if nz and near(x, f(B / 2)) and near(y, f(A / 2)):
        return False, None, None, None
    Xp = f(f(B / 2) - x)
    Xm = f(f(-B / 2) - x)
    Yp = f(f(A / 2) - y)
    Ym = f(f(-A / 2) - y)
    Zp = f(f(H / 2) - z)
    Zm = f(f(-H / 2) - z)

    def R(X, Y, Z):
        return sqrtf(f(f(f(X * X) + f(Y * Y)) + f(Z * Z)))

    def tz(X, Y, Z):
        return atanf(f(f(Y * X) / f(Z * R(X, Y, Z))))

    def tx(X, Y, Z):
        return logf(abs(f(Y + R(X, Y, Z))))

    def ty(X, Y, Z):
        return logf(abs(f(X + R(X, Y, Z))))

    k = -0.07957747154594767
    Hz = None
    if not nz:
        order = [(Xp, Yp, Zp, 1), (Xp, Ym, Zp, -1), (Xm, Ym, Zp, 1), (Xm, Yp, Zp, -1),
                 (Xp, Yp, Zm, -1), (Xp, Ym, Zm, 1), (Xm, Ym, Zm, -1), (Xm, Yp, Zm, 1)]
        s = None
        for X, Y, Z, sg in order:
            t = sg * tz(X, Y, Z)
            s = t if s is None else s + t
        Hz = f(k * s)
    order = [(Xp, Yp, Zp, 1), (Xp, Ym, Zp, -1), (Xm, Yp, Zp, -1), (Xm, Ym, Zp, 1),
             (Xp, Yp, Zm, -1), (Xp, Ym, Zm, 1), (Xm, Yp, Zm, 1), (Xm, Ym, Zm, -1)]
    sx = sy = None
    for X, Y, Z, sg in order:
        a = sg * tx(X, Y, Z)
        b = sg * ty(X, Y, Z)
        sx = a if sx is None else sx + a
        sy = b if sy is None else sy + b
    return True, -f(k * sx), -f(k * sy), Hz


def segment(R1, R2, H, fi_c, r, z, fi):
    """Radially magnetized segment: (Hz, Hr, H_fi)."""
    if r < 0.1:
        r = 0.1
    half = f(H / 2)
    A = f(f(fi_c / 2) * 1000)

    def U(r, z, fi):
        zt = z - half
        zb = z + half
        s_ = 0.0
        k = -A
        while k <= A:
            psi = 0.001 * k + 0.0005
            c = cos(psi - fi)
            s = sin(psi - fi)

            def P(R, zeta):
                S = sqrt(((f(R * R) + r * r) - (f(2 * R) * r) * c) + zeta * zeta)
                return (((0.5 * r) * c) * log((S - zeta) / (S + zeta)) + zeta * log((R - r * c) + S)) - \
                    (r * s) * atan((zeta * (R - r * c)) / ((r * s) * S))

            T = (P(R2, zt) - P(R1, zt)) - (P(R2, zb) - P(R1, zb))
            s_ += 0.001 * T
            k += 1.0
        return -0.079 * s_

    u0 = U(r, z, fi)
    Hr = f(-(u0 - U(r + 0.01, z, fi)) / 0.01)
    Hz = f(-(u0 - U(r, z + 0.01, fi)) / 0.01)
    Hfi = f(-(u0 - U(r, z, fi + 0.01)) / (0.01 * r))
    return Hz, Hr, Hfi


def trapezoid(a, b, c, H, F, x, y, z):
    """Trapezoidal magnet: (Hx, Hy, Hz)."""
    b2 = f(b / 2)
    c2 = f(c / 2)
    H2 = f(H / 2)
    h = f(F - a)
    bmc = f(b - c)
    cmb = f(c - b)
    h2 = f(2 * h)
    k = -(bmc / h2)

    def face(Zf):
        zeta = f(Zf - z)
        z2 = f(zeta * zeta)

        def Q(dx2, dy2):
            return 1.0 / sqrt((dx2 + dy2) + z2)

        def count(start, end):
            i = trunc_int(start)
            out = []
            while f(float(i)) <= end:
                out.append(i)
                i += 1
            return out

        def w(t):
            return b2 - (t * bmc) / h2

        X1 = 0.0
        i = trunc_int(f(-a * 100))
        dxa = f(f(b2 - x) * f(b2 - x))
        dxb = f(f(-b2 - x) * f(-b2 - x))
        while i <= 0:
            t = 0.01 * i
            X1 += 0.01 * (Q(dxa, (t - y) * (t - y)) - Q(dxb, (t - y) * (t - y)))
            i += 1
        X2 = X3 = 0.0
        for i in count(0, f(h * 100)):
            t = 0.01 * i
            X2 += 0.01 * Q((w(t) - x) * (w(t) - x), (t - y) * (t - y))
        for i in count(0, f(h * 100)):
            t = 0.01 * i
            X3 += 0.01 * Q((-w(t) - x) * (-w(t) - x), (t - y) * (t - y))
        y2 = f(y * y)
        ay2 = f(f(a + y) * f(a + y))
        Y1 = Y2 = Y3 = Y4 = 0.0
        for i in count(f(-b2 * 100), f(b2 * 100)):
            t = 0.01 * i
            Y1 += 0.01 * (Q((t - x) * (t - x), y2) - Q((t - x) * (t - x), ay2))
        for i in count(f(-b2 * 100), f(-c2 * 100)):
            t = 0.01 * i
            yl = (h * (2 * t + b)) / bmc
            Y2 += 0.01 * (Q((t - x) * (t - x), (yl - y) * (yl - y)) - Q((t - x) * (t - x), y2))
        for i in count(f(c2 * 100), f(b2 * 100)):
            t = 0.01 * i
            yr = (h * (2 * t - b)) / cmb
            Y3 += 0.01 * (Q((t - x) * (t - x), (yr - y) * (yr - y)) - Q((t - x) * (t - x), y2))
        for i in count(f(-c2 * 100), f(c2 * 100)):
            t = 0.01 * i
            Y4 += 0.01 * (Q((t - x) * (t - x), (h - y) * (h - y)) - Q((t - x) * (t - x), y2))
        Sx = (X1 + X2) - X3
        Sy = ((Y1 + Y2) + Y3) + Y4

        def At(X, Y):
            dX = f(X - x)
            dY = f(Y - y)
            num = f(dY * dX)
            den = f(zeta * sqrtf(f(f(f(dX * dX) + f(dY * dY)) + z2)))
            return atan(num / den)

        def Bt(sigma, Y):
            L = ((k * y) + b2) - sigma * x
            Lp = ((k * Y) + b2) - sigma * x
            num = z2 * k - L * (Y - y)
            den = zeta * sqrt(((Lp * Lp) + (Y - y) * (Y - y)) + z2)
            return atan(num / den)

        Sz = -At(b2, 0.0)
        Sz += At(b2, -a)
        Sz += At(f(-b2), 0.0)
        Sz -= At(f(-b2), -a)
        Sz += Bt(1, h)
        Sz += Bt(-1, h)
        Sz -= Bt(1, 0.0)
        Sz -= Bt(-1, 0.0)
        return Sx, Sy, Sz

    top = face(H2)
    bot = face(f(-H2))
    Hx = f(0.0796 * (top[0] - bot[0]))
    Hz = f(0.0796 * (top[2] - bot[2]))
    Hy = f(0.0796 * (top[1] - bot[1]))
    return Hx, Hy, Hz


KERNELS = {
    "axial": axial,
    "radial": radial,
    "diametric": diametric,
    "plate": plate,
    "segment": segment,
    "trapezoid": trapezoid,
}


# ---------------------------------------------------------- tables, files

def grid(beg, end, step):
    q = f(f(end - beg) / step)
    n = int(math.floor(q)) + 1
    return [f(beg + f(step * f(float(k)))) for k in range(n)]


def operating_point(rec, s):
    Hc, H2, M2, H3, M3, H4, M4, Br = rec

    def idiv(p, q):
        return int(p / q) if p * q >= 0 else -int(-p / q)

    q4 = f(float(idiv(M4, H4)))
    q2 = f(float(idiv(M2, H2)))
    H = None
    if s >= q4:
        H = f(f(float(H4 * Br)) / f(f(f(s * H4) - M4) + Br))
    if q2 >= s:
        H = f(f(float(Hc * M2)) / f(f(M2 - f(s * H2)) + f(s * Hc)))
    if q4 > s and s > q2:
        den = 2 * ((H4 - H3) * (M3 - M2) - (M4 - M3) * (H3 - H2))
        A1 = H3 * H3 - H4 * H4 + M3 * M3 - M4 * M4
        A2 = M3 * M3 - M2 * M2 + H3 * H3 - H2 * H2
        A3 = H2 * H2 - H3 * H3 + M2 * M2 - M3 * M3
        A4 = M4 * M4 - M3 * M3 + H4 * H4 - H3 * H3
        Qv = M4 * M4 + H4 * H4
        xc = f(-f(f(f(A1) * (M3 - M2)) + f(f(A2) * (M4 - M3))) / den)
        yc = f(-f(f(f(A3) * (H4 - H3)) + f(f(A4) * (H3 - H2))) / den)
        R = sqrtf(f(f(f(yc * yc) + f(xc * xc)) + f(f(f(Qv) - f(f(2 * yc) * M4)) - f(f(2 * xc) * H4))))
        aa = f(1 + f(s * s))
        bb = -f(f(2 * xc) + f(f(2 * s) * yc))
        cc = -f(f(f(R * R) - f(xc * xc)) - f(yc * yc))
        H = f(f(-bb + sqrtf(f(f(bb * bb) - f(f(4 * aa) * cc)))) / f(2 * aa))
    return H, f(H * s)


def table(typ, p, rec):
    """The element calculation: (N, Hd, Md, axis1, axis2, tables[3])."""
    (d, D, H, r_beg, r_end, step_r, z_beg, z_end, step_z, fi_a, A, B, X1_beg, X1_end, step_X1,
     Y1_beg, Y1_end, step_Y1, Z1, fi_c, F, a, b, c) = [f(v) for v in p]
    if typ in (1, 2, 3, 5):
        ax1 = grid(r_beg, r_end, step_r)
        ax2 = grid(z_beg, z_end, step_z)
    else:
        ax1 = grid(X1_beg, X1_end, step_X1)
        ax2 = grid(Y1_beg, Y1_end, step_Y1)
    R1, R2 = (f(d / 2), f(D / 2)) if typ in (1, 2, 3) else (d, D)
    if typ == 1:
        k = lambda u, v: (lambda hz, hr: (hr, hz, None))(*axial(R1, R2, H, u, v))
        N = abs(axial(R1, R2, H, f((R1 + R2) / 2), 0.0)[0])
    elif typ == 2:
        k = lambda u, v: (lambda hz, hr: (hr, hz, None))(*radial(R1, R2, H, u, v))
        N = abs(radial(R1, R2, H, f((R1 + R2) / 2), 0.0)[1])
    elif typ == 3:
        k = lambda u, v: (lambda hz, hr, hf: (hr, hz, hf))(*diametric(R1, R2, H, u, v, fi_a))
        N = abs(diametric(R1, R2, H, f((R1 + R2) / 2), 0.0, f(1.5707964))[2])
    elif typ == 4:
        ok, hx, hy, hz = plate(A, B, H, 0.0, 0.0, 0.0)
        assert ok and hz is not None
        N = abs(hz)

        def k(u, v):
            ok, hx, hy, hz = plate(A, B, H, u, v, Z1)
            nan = float("nan")
            if not ok:
                return nan, nan, nan
            return hx, hy, nan if hz is None else hz
    elif typ == 5:
        k = lambda u, v: (lambda hz, hr, hf: (hr, hz, hf))(*segment(R1, R2, H, fi_c, u, v, fi_a))
        N = abs(segment(R1, R2, H, fi_c, f((R1 + R2) / 2), 0.0, 0.0)[1])
    else:
        k = lambda u, v: trapezoid(a, b, c, H, F, u, v, Z1)
        N = abs(trapezoid(a, b, c, H, F, 0.0, 0.0, 0.0)[2])
    s = tanf(atanf(f(1 / N)))
    Hd, Md = operating_point(rec, s)
    tables = [[[None] * len(ax2) for _ in ax1] for _ in range(3)]
    for i, u in enumerate(ax1):
        for j, v in enumerate(ax2):
            vals = k(u, v)
            for t in range(3):
                tables[t][i][j] = vals[t]
    return N, Hd, Md, ax1, ax2, tables


def number(v):
    if v != v:
        return "nan"
    return "%g" % v


def result_file(typ, which, p, rec):
    N, Hd, Md, ax1, ax2, tables = table(typ, p, rec)
    t = {"Hr.xls": 0, "Hz.xls": 1, "H_fi.xls": 2}[which]
    label = "Z \\ R" if typ in (1, 2, 3, 5) else "Y \\ X"
    out = label + "\t" + "".join(number(v) + "\t" for v in ax1) + "\r\n"
    for j, v in enumerate(ax2):
        out += number(v) + "\t"
        for i in range(len(ax1)):
            out += number(f(tables[t][i][j] * Md)) + "\t"
        out += "\r\n"
    return out


def main(argv):
    if argv[1] == "kernel":
        args = [f(float(v)) for v in argv[3:]]
        res = KERNELS[argv[2]](*args)
        print(" ".join(hexf(v) if isinstance(v, float) else str(v) for v in res))
        print(" ".join("%.7g" % v if isinstance(v, float) else str(v) for v in res))
    elif argv[1] == "table":
        typ = int(argv[2])
        p = [float(v) for v in argv[3:27]]
        rec = [int(v) for v in argv[27:35]]
        N, Hd, Md, ax1, ax2, tables = table(typ, p, rec)
        print("N", hexf(N), "Hd", hexf(Hd), "Md", hexf(Md))
    elif argv[1] == "file":
        typ = int(argv[2])
        p = [float(v) for v in argv[4:28]]
        rec = [int(v) for v in argv[28:36]]
        sys.stdout.buffer.write(result_file(typ, argv[3], p, rec).encode("ascii"))


if __name__ == "__main__":
    main(sys.argv)
