// Leakage coefficient SIGMA of the assembly types 1 to 9.
//
// Precision is part of the contract; the translation unit is built with
// -ffp-contract=off. Notation: f(...) is a step in single precision, every
// other step is double, evaluated left to right as written, and the result is
// rounded to single. δ = delta.
//
// Every sum or quotient built only from fields and exact factors of 2 is
// formed in single precision first:
//   Pd = f(δ / f(h1·h11)),  S = f(h1 + h11),  qa = f(a / f(a + δ)),
//   Pa = 3.4 · S · qa                                    (double)
// A square root is the single-precision root of its argument rounded to
// single: √x means sqrtf(f(x)).
//
//   1: 1 + Pd·((Pa + 1.4·b·√(f(f(2·f(h2 + h22)) / c) + 0.25)) + 0.66·f(h3 + h33))
//   2: 1 + Pd·((Pa + 0.63·b·√(f(f(2·f(h2 + h22)) / c) + 0.25)) + 0.66·f(h2 + h22))
//   3: 1 + 1.1·Pd·2·S·0.67·a / (0.67·a + δ) · (1 + f(δ / a))
//   4: 1 + 1.7·Pd·2·S·(f(L_nak / f(L_nak + δ))
//          + 0.4489000000000001·a / (0.67·a + δ + 2·L_nak)
//            · (1 + f(f(δ + 2·L_nak) / a)))
//   5: as 4 with Pd replaced by the double δ / (π·D_nak·D_nak·0.25);
//      h1 = h11 = d_nak, so S = 2·d_nak
//   6: first c := f(f(2·a + δ) − 2·c), stored into the params; then
//      1 + f(δ / f(h11·t)) · (3.4·f(t + h11)·qa
//          + (1.4·t + 0.94·L_mag / 2) · √(0.25 + f(f(2·f(f(L_mag / 2) + h22)) / c)))
//   7: 1 + Pd·(Pa + 0.94·b·√(0.25 + f(f(2·h11 + 2·c) / f(2·a + δ))))
//   8: g = f(0.5235987755982988 · f(f(D_magn + d_magn) − δ))   (π/6 in double)
//      1 + 1.1·Pd·2·S·0.67·g / (0.67·g + δ) · (1 + f(δ / g))
//   9: P0 = f(f(D·b) / δ)
//      P1 = f(f(2·f(a + b)) / π · ln(1 + π·c / δ))              (double log)
//      m = f(f(2·c + δ) / δ), na = f(a / δ), nb = f(b / δ)
//      X = f(f(f(ta·2)·b) + f(f(tb·2)·a)),  ta = T(m, na), tb = T(m, nb)
//      SIGMA = f(f(1.3 · f(f(P0 + P1) + X)) / P0)
//
// Nothing is validated. The assembly dialog keeps every denominator positive
// except for type 8, whose g is 0 when δ = D_magn + d_magn (SIGMA is then not a
// number) and negative for larger gaps (SIGMA is then the formula's value);
// the dialog refuses such gaps.
#pragma once

#include "core/assemblies/assembly_params.h"
#include "core/assemblies/assembly_types.h"

namespace korvex {

// SIGMA of assembly type 1..9, single precision. Type 6 first rewrites
// params.c to 2·a + δ − 2·c; the value stays there afterwards. Any other type
// gives a quiet NaN and leaves params unchanged.
float LeakageCoefficient(AssemblyParams& params, AssemblyType type);

// The type-9 leakage factor T(m, n): bilinear interpolation in the table of
// rows m = 1.5, 2, 3, 4, 5 by columns n = 0, 1, ..., 10, continued linearly
// beyond the table's edges, all in single precision.
//   k = the first of 1..4 with m < m_k, else 4;  j = the first of 1..10 with
//   n < n_j, else 10;
//   v(r) = f(f(f(f(t[r][j] − t[r][j−1]) / f(n_j − n_{j−1})) · f(n − n_{j−1})) + t[r][j−1])
//   T = f(f(f(f(v(k) − v(k−1)) / f(m_k − m_{k−1})) · f(m − m_{k−1})) + v(k−1))
float LeakageTableFactor(float m, float n);

}  // namespace korvex
