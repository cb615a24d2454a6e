#include "core/kernels/kernel_common.h"

namespace korvex::detail {

SampleAzimuths::SampleAzimuths()
{
    for (int i = 0; i < kFullCircleSamples; ++i) {
        const double psi = 0.001 * i + 0.0005;
        cos[i] = std::cos(psi);
        if (i < kHalfCircleSamples) {
            sin[i] = std::sin(psi);
        }
    }
}

const SampleAzimuths& Azimuths()
{
    static const SampleAzimuths table;
    return table;
}

namespace {

// The same term for the points where the formula has no finite value. A
// term the formula gives a finite value keeps it. A term it does not is taken
// in exact-arithmetic equivalents that stay finite:
//   - d2 = S*S - w*w = (R - rho*c)^2 + (rho*s)^2, without the cancellation of
//     R*R + rho*rho - (2*R)*rho*c, whose single-precision R*R can leave it
//     negative close to the cylinder R;
//   - ln((S - w)/(S + w)) = ln(d2/(S + w)^2) for w > 0, ln((S - w)^2/d2) for
//     w < 0, 0 for w = 0. Where d2 = 0 the point lies on the line along z
//     through the sample at radius R: the term is +-ln(d2) plus a finite rest;
//     the rest is returned and the sign counted in `singular`. The logarithms
//     of the two faces cancel when the point lies beyond the magnet's height;
//     within it the sampled potential diverges;
//   - w*ln((R - rho*c) + S) tends to 0 with w; for R - rho*c < 0 the sum is
//     ((rho*s)^2 + w*w)/(S - (R - rho*c));
//   - (rho*s)*atan(..) is bounded by |rho*s|*pi/2 and tends to 0 with s.
struct CarefulTerm {
    double value;
    int singular;  // coefficient of (0.5*rho*c)*ln(d2) left out of value
};

CarefulTerm PotentialTermCareful(double w, double ww, double d2, double RminusRhoC, double halfRhoC, double rhoS)
{
    {
        const double S = std::sqrt(d2 + ww);
        const double value =
            PotentialTerm(w, (S - w) / (S + w), RminusRhoC + S, (w * RminusRhoC) / (rhoS * S), halfRhoC, rhoS);
        if (std::isfinite(value)) {
            return {value, 0};
        }
    }
    const double dd = RminusRhoC * RminusRhoC + rhoS * rhoS;
    const double S = std::sqrt(dd + ww);
    int singular = 0;
    double logRatio = 0.0;
    if (dd > 0.0) {
        if (w > 0.0) {
            logRatio = std::log(dd / (S + w) / (S + w));
        } else if (w < 0.0) {
            logRatio = std::log((S - w) * (S - w) / dd);
        }
    } else if (w > 0.0) {
        logRatio = -2.0 * std::log(2.0 * w);
        singular = 1;
    } else if (w < 0.0) {
        logRatio = 2.0 * std::log(-2.0 * w);
        singular = -1;
    } else {
        logRatio = kNaN;  // on an edge of the magnet, at the sample
    }
    double t2 = 0.0;
    if (w != 0.0) {
        t2 = RminusRhoC >= 0.0 ? w * std::log(RminusRhoC + S) : w * std::log((rhoS * rhoS + ww) / (S - RminusRhoC));
    }
    const double t3 = rhoS != 0.0 ? rhoS * std::atan((w * RminusRhoC) / (rhoS * S)) : 0.0;
    return {(halfRhoC * logRatio + t2) - t3, singular};
}

}  // namespace

// The four terms of one sample where PotentialSample's form is not finite.
double FourCornersCareful(const RadiusAtPoint& in, const RadiusAtPoint& out, const Face& up, const Face& lo, double rho,
                          double halfRho, double c, double s)
{
    const double rhoC = rho * c;
    const double rhoS = rho * s;
    const double halfRhoC = halfRho * c;
    const auto term = [&](const RadiusAtPoint& R, const Face& f) {
        return PotentialTermCareful(f.w, f.ww, R.RRplusRho2 - R.twoRRho * c, R.R - rhoC, halfRhoC, rhoS);
    };
    const CarefulTerm outUp = term(out, up);
    const CarefulTerm inUp = term(in, up);
    const CarefulTerm outLo = term(out, lo);
    const CarefulTerm inLo = term(in, lo);
    // A line's logarithm appears in the two faces' terms of its own radius.
    if (outUp.singular != outLo.singular || inUp.singular != inLo.singular) {
        return kNaN;
    }
    return (outUp.value - inUp.value) - (outLo.value - inLo.value);
}

}  // namespace korvex::detail
