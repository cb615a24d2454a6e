#include "core/kernels/field_kernels.h"

#include "core/reference/literal_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace korvex {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kUnset = 12345.0f;  // an output a kernel must leave alone

// Bit equality: tells 0 from -0 and any two different roundings apart; every
// NaN equals every NaN.
::testing::AssertionResult SameBits(const char* expectedExpr, const char* actualExpr, float expected, float actual)
{
    if (std::isnan(expected) && std::isnan(actual)) {
        return ::testing::AssertionSuccess();
    }
    if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s = %a (%.9g)\n%s = %a (%.9g)", expectedExpr, static_cast<double>(expected),
                  static_cast<double>(expected), actualExpr, static_cast<double>(actual), static_cast<double>(actual));
    return ::testing::AssertionFailure() << text;
}

#define EXPECT_BITS(expected, actual) EXPECT_PRED_FORMAT2(SameBits, expected, actual)

// ------------------------------------------------------------ known values
//
// Every expected value comes from testdata/fields_reference.py, written from
// the formulas independently of this code (float steps emulated, the same C
// library functions called). The comments give the values to four places.

struct AxialCase {
    const char* name;
    float R1, R2, H, r, z;
    float Hz, Hr;
};

void PrintTo(const AxialCase& c, std::ostream* os)
{
    *os << c.name;
}

class AxialRingValues : public ::testing::TestWithParam<AxialCase> {};

TEST_P(AxialRingValues, MatchTheReference)
{
    const AxialCase& c = GetParam();
    float Hz = kUnset;
    float Hr = kUnset;
    ComputeAxialRingField(c.R1, c.R2, c.H, c.r, c.z, Hz, Hr);
    EXPECT_BITS(c.Hz, Hz);
    EXPECT_BITS(c.Hr, Hr);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, AxialRingValues,
    ::testing::Values(
        // Ring 2/5/4: -0.3358 at the centre on both sides of the 0.001 seam.
        AxialCase{"RingCentre", 2, 5, 4, 0, 0, -0x1.57dedep-2f, -0.0f},
        AxialCase{"RingJustOffAxis", 2, 5, 4, 0.0011f, 0, -0x1.57dc4ap-2f, -0.0f},
        AxialCase{"InsideMaterial", 2, 5, 4, 3.5f, 0, -0x1.b3359ap-2f, 0x1.b3ae98p-62f},  // -0.4250
        AxialCase{"AboveAndOutside", 2, 5, 4, 6, 3, 0x1.708718p-7f, 0x1.15038ep-3f},      // +0.0112
        AxialCase{"AxisBelowSeam", 2, 5, 4, 0.0009f, 1, -0x1.233b74p-2f, -0.0f},
        AxialCase{"AxisAtSeam", 2, 5, 4, 0.001f, 1, -0x1.233944p-2f, -0x1.839776p-15f},
        // Disc 0/5/4: 0.5001416*(2 - 4/sqrt(29)) = 0.6288 at the centre.
        AxialCase{"DiscCentre", 0, 5, 4, 0, 0, -0x1.41f068p-1f, -0.0f},
        AxialCase{"DiscUpperFace", 0, 5, 4, 0, 2, -0x1.602d8p-1f, -0.0f},  // 0.6878, just inside
        AxialCase{"DiscUpperFacePlaneOffAxis", 0, 5, 4, 0.0011f, 2, -0x1.8068e4p-3f, 0x1.0f2e1ep-11f},  // 0.1877
        AxialCase{"DiscLowerFace", 0, 5, 4, 0, -2, -0x1.602d8p-1f, -0.0f},
        AxialCase{"DiscAboveOnAxis", 0, 5, 4, 0, 5, 0x1.328192p-3f, -0.0f},
        AxialCase{"DiscNearUpperFaceOutside", 0, 5, 4, 0, 2.0005f, -0x1.6030f2p-1f, -0.0f},
        AxialCase{"DiscNearUpperFaceInside", 0, 5, 4, 0, 1.9985f, -0x1.602334p-1f, -0.0f},
        AxialCase{"OtherRing", 1.5f, 4, 3, 2.2f, -1.7f, 0x1.42e918p-2f, 0x1.bd8038p-6f},
        AxialCase{"OtherDisc", 0, 3, 1, 0.5f, 0.6f, 0x1.434c5ap-3f, 0x1.eab104p-8f}),
    [](const auto& info) { return std::string(info.param.name); });

class RadialRingValues : public ::testing::TestWithParam<AxialCase> {};

TEST_P(RadialRingValues, MatchTheReference)
{
    const AxialCase& c = GetParam();
    float Hz = kUnset;
    float Hr = kUnset;
    ComputeRadialRingField(c.R1, c.R2, c.H, c.r, c.z, Hz, Hr);
    EXPECT_BITS(c.Hz, Hz);
    EXPECT_BITS(c.Hr, Hr);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, RadialRingValues,
    ::testing::Values(AxialCase{"AxisAbove", 2, 5, 4, 0, 3, -0x1.4109b6p-2f, 0.0f},  // -0.3135
                      AxialCase{"JustOffAxisAbove", 2, 5, 4, 0.0011f, 3, -0x1.3c66d6p-2f, -0x1.1b3a0cp-9f},
                      AxialCase{"InsideMidPlane", 2, 5, 4, 3.5f, 0, -0x1.03519cp-8f, -0x1.61498cp-1f},  // -0.6900
                      AxialCase{"NearAxisMidPlane", 2, 5, 4, 0.0011f, 0, -0x1.6db01ep-7f, 0x1.6f1182p-8f},
                      AxialCase{"FarOutside", 2, 5, 4, 8, 0, 0x1.9db56p-11f, 0x1.29e456p-5f},  // 0.0364
                      AxialCase{"AxisBelowSeam", 2, 5, 4, 0.0009f, -3, 0x1.4109b6p-2f, 0.0f},
                      AxialCase{"AxisAtSeam", 2, 5, 4, 0.001f, 3, -0x1.3c66d6p-2f, -0x1.1aadeep-9f},
                      AxialCase{"OtherRing", 1, 3, 2, 1.7f, 0.4f, -0x1.1bee8ep-3f, -0x1.2ab02ep-1f},
                      AxialCase{"OtherRingFar", 3, 4, 1, 10, -2, -0x1.555622p-11f, 0x1.8cc858p-11f}),
    [](const auto& info) { return std::string(info.param.name); });

struct ThreeComponentCase {
    const char* name;
    float d[5];  // dimensions
    float p[3];  // point
    float out[3];
};

void PrintTo(const ThreeComponentCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiametricRingValues : public ::testing::TestWithParam<ThreeComponentCase> {};

TEST_P(DiametricRingValues, MatchTheReference)
{
    const ThreeComponentCase& c = GetParam();
    float Hz = kUnset;
    float Hr = kUnset;
    float Hfi = kUnset;
    ComputeDiametricRingField(c.d[0], c.d[1], c.d[2], c.p[0], c.p[1], c.p[2], Hz, Hr, Hfi);
    EXPECT_BITS(c.out[0], Hz);
    EXPECT_BITS(c.out[1], Hr);
    EXPECT_BITS(c.out[2], Hfi);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, DiametricRingValues,
    ::testing::Values(
        ThreeComponentCase{
            "CentreCall", {2, 5, 4}, {3.5f, 0, 1.5707964f}, {0x1.4d727ap-89f, 0x1.4e8afcp-26f, 0x1.0831dap-3f}},
        ThreeComponentCase{"AlongMagnetization", {2, 5, 4}, {3.5f, 0, 0}, {-0x1.6249a2p-62f, -0x1.c82e5ep-2f, 0.0f}},
        ThreeComponentCase{
            "OffMidPlane", {2, 5, 4}, {3.5f, 1, 0.7f}, {0x1.228d2cp-5f, -0x1.3cc53cp-2f, 0x1.4293c2p-4f}},
        ThreeComponentCase{"OnAxis", {2, 5, 4}, {0, 0, 0}, {0.0f, 0x1.578716p-3f, 0.0f}},
        ThreeComponentCase{
            "OtherRing", {1, 3, 2}, {1.7f, 0.4f, 2.5f}, {-0x1.827932p-9f, 0x1.2c9516p-2f, 0x1.8d21a6p-5f}},
        ThreeComponentCase{"Outside", {2, 5, 4}, {6, -1, -0.3f}, {-0x1.70657ap-4f, 0x1.052194p-2f, -0x1.183d86p-5f}}),
    [](const auto& info) { return std::string(info.param.name); });

class SegmentValues : public ::testing::TestWithParam<ThreeComponentCase> {};

TEST_P(SegmentValues, MatchTheReference)
{
    const ThreeComponentCase& c = GetParam();
    float Hz = kUnset;
    float Hr = kUnset;
    float Hfi = kUnset;
    ComputeSegmentField(c.d[0], c.d[1], c.d[2], c.d[3], c.p[0], c.p[1], c.p[2], Hz, Hr, Hfi);
    EXPECT_BITS(c.out[0], Hz);
    EXPECT_BITS(c.out[1], Hr);
    EXPECT_BITS(c.out[2], Hfi);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, SegmentValues,
    ::testing::Values(
        // N of this magnet is 0.2539.
        ThreeComponentCase{
            "CentreCall", {10, 20, 5, 1}, {15, 0, 0}, {-0x1.614c9p-13f, -0x1.0408c4p-2f, -0x1.3e0fap-13f}},
        ThreeComponentCase{"Outside", {10, 20, 5, 1}, {25, 3, 0.2f}, {0x1.1ea7e4p-5f, 0x1.b7406ep-5f, 0x1.61984p-7f}},
        // r below 0.1 (on the axis, negative) is evaluated at 0.1.
        ThreeComponentCase{"OnAxis", {10, 20, 5, 1}, {0, 0, 0}, {-0x1.5d0ae2p-16f, 0x1.3224a4p-5f, -0x1.6382d2p-13f}},
        ThreeComponentCase{
            "AtLeastRadius", {10, 20, 5, 1}, {0.1f, 0, 0}, {-0x1.5d0ae2p-16f, 0x1.3224a4p-5f, -0x1.6382d2p-13f}},
        ThreeComponentCase{"JustBelowLeastRadius",
                           {10, 20, 5, 1},
                           {0.099f, 0, 0},
                           {-0x1.5d0ae2p-16f, 0x1.3224a4p-5f, -0x1.6382d2p-13f}},
        ThreeComponentCase{
            "NegativeRadius", {10, 20, 5, 1}, {-5, 0, 0}, {-0x1.5d0ae2p-16f, 0x1.3224a4p-5f, -0x1.6382d2p-13f}},
        // fi_c = 0: one sample; fi_c < 0: none, all three -0.
        ThreeComponentCase{
            "NoWidth", {10, 20, 5, 0}, {15, 0, 0}, {-0x1.e5911ap-22f, -0x1.bd3a1ap-12f, -0x1.c66eecp-12f}},
        ThreeComponentCase{"NegativeWidth", {10, 20, 5, -1}, {15, 0, 0}, {-0.0f, -0.0f, -0.0f}},
        // fi_c = 2*pi: A = 3141.5928, 6284 samples.
        ThreeComponentCase{
            "FullCircle", {10, 20, 5, 6.2831855f}, {15, 0, 1}, {-0x1.9aba8ap-13f, -0x1.522c46p-2f, 0x1.123082p-20f}},
        ThreeComponentCase{
            "OnFacePlane", {10, 20, 5, 1}, {12, 2.5f, 0}, {-0x1.bcac0ap-3f, -0x1.ab8c9ap-3f, -0x1.825f3p-11f}},
        ThreeComponentCase{"Other", {5, 8, 3, 0.7f}, {9, -1, 0.5f}, {-0x1.c7f5ecp-7f, 0x1.bd5694p-9f, 0x1.929cccp-5f}}),
    [](const auto& info) { return std::string(info.param.name); });

class TrapezoidValues : public ::testing::TestWithParam<ThreeComponentCase> {};

TEST_P(TrapezoidValues, MatchTheReference)
{
    const ThreeComponentCase& c = GetParam();
    float Hx = kUnset;
    float Hy = kUnset;
    float Hz = kUnset;
    ComputeTrapezoidField(c.d[0], c.d[1], c.d[2], c.d[3], c.d[4], c.p[0], c.p[1], c.p[2], Hx, Hy, Hz);
    EXPECT_BITS(c.out[0], Hx);
    EXPECT_BITS(c.out[1], Hy);
    EXPECT_BITS(c.out[2], Hz);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, TrapezoidValues,
    ::testing::Values(
        ThreeComponentCase{"Origin", {5, 10, 6, 4, 8}, {0, 0, 0}, {0.0f, 0.0f, -0x1.325d08p-1f}},  // N = 0.5984
        ThreeComponentCase{"Above", {5, 10, 6, 4, 8}, {2, 3, 3}, {0x1.c8b8a4p-5f, 0x1.970114p-3f, 0x1.aabadap-4f}},
        // a = 5.005 starts X1 at -500 (truncated toward zero).
        ThreeComponentCase{
            "OffGridHeight", {5.005f, 10, 6, 4, 8}, {1, -2, 2.5f}, {0x1.7c0664p-6f, -0x1.1e4a3ep-5f, 0x1.2aa492p-2f}},
        // c = 6.01: Y3 starts at 300, Y4 at -300, Y2 ends at -301.
        ThreeComponentCase{
            "OffGridTop", {5, 10, 6.01f, 4, 8}, {-1, 1, -3}, {0x1.daf9eep-6f, -0x1.8282e4p-4f, 0x1.fb335p-3f}},
        ThreeComponentCase{
            "Other", {3, 8, 2, 2, 6}, {0.7f, -1.3f, 0.4f}, {0x1.235444p-8f, -0x1.5a121cp-6f, -0x1.657d78p-1f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlateCase {
    const char* name;
    float A, B, H, x, y, z;
    bool accepted;
    float Hx, Hy, Hz;  // kUnset: left as it was
};

void PrintTo(const PlateCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlateValues : public ::testing::TestWithParam<PlateCase> {};

TEST_P(PlateValues, MatchTheReference)
{
    const PlateCase& c = GetParam();
    float Hx = kUnset;
    float Hy = kUnset;
    float Hz = kUnset;
    EXPECT_EQ(ComputePlateField(c.A, c.B, c.H, c.x, c.y, c.z, Hx, Hy, Hz), c.accepted);
    EXPECT_BITS(c.Hx, Hx);
    EXPECT_BITS(c.Hy, Hy);
    EXPECT_BITS(c.Hz, Hz);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, PlateValues,
    ::testing::Values(
        PlateCase{"CubeCentre", 1, 1, 1, 0, 0, 0, true, 0.0f, 0.0f, -0x1.555556p-2f},     // -1/3
        PlateCase{"PlateCentre", 10, 20, 2, 0, 0, 0, true, 0.0f, 0.0f, -0x1.b8049ep-1f},  // -0.8594
        PlateCase{"Above", 10, 20, 2, 5, 3, 2, true, 0x1.7e584ap-7f, 0x1.059dbap-4f, 0x1.211868p-3f},
        PlateCase{"AboveCloser", 10, 20, 2, 3, 2, 1.5f, true, 0x1.049e3ap-8f, 0x1.e9788ap-6f, 0x1.28359cp-3f},
        PlateCase{"BesideMidPlane", 10, 20, 2, 15, 0, 0, true, 0.0f, 0.0f, -0x1.9105c8p-6f},
        PlateCase{"Corner", 10, 20, 2, 10, 5, 1, false, kUnset, kUnset, kUnset},
        PlateCase{"UpperFacePlane", 10, 20, 2, 0, 0, 1, true, 0.0f, 0.0f, kUnset},
        PlateCase{"NearTwoFacePairs", 10, 20, 2, 10.005f, 0, 0.995f, true, 0x1.ca8da6p-1f, 0.0f, kUnset},
        PlateCase{"OnSideFace", 10, 20, 2, 10, 0, 0.5f, true, 0x1.5f9c3ap-3f, 0.0f, -0x1.be41bp-2f},
        // 1.01f - 1 = 0.00999999 is near (<= 0.01); the next float is not.
        PlateCase{"CornerToleranceInside", 10, 20, 2, 10, 5, 1.01f, false, kUnset, kUnset, kUnset},
        PlateCase{"Other", 3, 7, 1.5f, -2.5f, 0.4f, -0.3f, true, 0x1.0b669p-5f, -0x1.3a421cp-6f, -0x1.35b7eap-1f},
        PlateCase{"MidPlaneOutside", 10, 20, 2, 12, -7, 0, true, 0.0f, 0.0f, -0x1.02268cp-5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlateTolerance, JustBeyondTheToleranceIsAccepted)
{
    float Hx = kUnset;
    float Hy = kUnset;
    float Hz = kUnset;
    const float z = std::nextafter(1.01f, 2.0f);  // z - 1 = 0.0100001 > 0.01
    EXPECT_TRUE(ComputePlateField(10, 20, 2, 10, 5, z, Hx, Hy, Hz));
    EXPECT_FALSE(std::isnan(Hz));
    EXPECT_NE(Hz, kUnset);
}

// --------------------------------------------------------------- symmetries

TEST(AxialRingSymmetry, MirrorInTheMidPlane)
{
    for (const float r : {0.0f, 0.5f, 1.9f, 3.5f, 6.0f}) {
        for (const float z : {0.3f, 1.7f, 2.5f, 6.0f}) {
            float Hz1, Hr1, Hz2, Hr2;
            ComputeAxialRingField(2, 5, 4, r, z, Hz1, Hr1);
            ComputeAxialRingField(2, 5, 4, r, -z, Hz2, Hr2);
            EXPECT_NEAR(Hz1, Hz2, 1e-6f) << r << " " << z;
            EXPECT_NEAR(Hr1, -Hr2, 1e-6f) << r << " " << z;
        }
    }
}

TEST(AxialRingSymmetry, NoRadialComponentOnTheAxis)
{
    for (const float r : {0.0f, 0.0005f, 0.00099f}) {
        for (const float z : {-3.0f, 0.0f, 2.0f, 7.0f}) {
            float Hz, Hr;
            ComputeAxialRingField(2, 5, 4, r, z, Hz, Hr);
            EXPECT_BITS(-0.0f, Hr);
        }
    }
}

TEST(RadialRingSymmetry, NoRadialComponentOnTheAxis)
{
    for (const float r : {0.0f, 0.0005f, 0.00099f}) {
        for (const float z : {-3.0f, 0.0f, 2.0f, 7.0f}) {
            float Hz, Hr;
            ComputeRadialRingField(2, 5, 4, r, z, Hz, Hr);
            EXPECT_BITS(0.0f, Hr);
        }
    }
}

TEST(DiametricRingSymmetry, AxialComponentOddInZ)
{
    for (const float r : {0.0f, 1.0f, 3.5f, 7.0f}) {
        for (const float z : {0.5f, 2.0f, 4.0f}) {
            float Hz1, Hr1, Hf1, Hz2, Hr2, Hf2;
            ComputeDiametricRingField(2, 5, 4, r, z, 0.7f, Hz1, Hr1, Hf1);
            ComputeDiametricRingField(2, 5, 4, r, -z, 0.7f, Hz2, Hr2, Hf2);
            EXPECT_NEAR(Hz1, -Hz2, 1e-6f);
            EXPECT_NEAR(Hr1, Hr2, 1e-6f);
            EXPECT_NEAR(Hf1, Hf2, 1e-6f);
        }
    }
}

TEST(TrapezoidSymmetry, InPlaneComponentsVanishWhereTheyMust)
{
    float Hx, Hy, Hz;
    // On the mid-plane both faces give the same line sums.
    ComputeTrapezoidField(5, 10, 6, 4, 8, 1.3f, -2.2f, 0, Hx, Hy, Hz);
    EXPECT_BITS(0.0f, Hx);
    EXPECT_BITS(0.0f, Hy);
    // On the plane x = 0, Hx vanishes.
    ComputeTrapezoidField(5, 10, 6, 4, 8, 0, 1.4f, 2.7f, Hx, Hy, Hz);
    EXPECT_EQ(Hx, 0.0f);
}

TEST(PlateSymmetry, InPlaneComponentsVanishOnTheMidPlaneAndTheAxes)
{
    float Hx, Hy, Hz;
    ComputePlateField(10, 20, 2, 7, -3, 0, Hx, Hy, Hz);
    EXPECT_EQ(Hx, 0.0f);
    EXPECT_EQ(Hy, 0.0f);
    ComputePlateField(10, 20, 2, 0, 3, 1.5f, Hx, Hy, Hz);
    EXPECT_EQ(Hx, 0.0f);
}

// ------------------------------------------------------- physical direction
//
// Every kernel's components are the field of the magnet: inside, the
// component along the magnetization opposes it; outside, the field leaves the
// north face and spreads outward, and returns into the south face.

TEST(FieldDirection, AxialRingMagnetizedAlongPlusZ)
{
    float Hz, Hr;
    ComputeAxialRingField(2, 5, 4, 3.5f, 0, Hz, Hr);  // in the material
    EXPECT_LT(Hz, -0.1f);
    ComputeAxialRingField(0, 5, 4, 0, 0, Hz, Hr);  // centre of a disc
    EXPECT_LT(Hz, -0.1f);
    ComputeAxialRingField(0, 5, 4, 0, 3, Hz, Hr);  // above the north face
    EXPECT_GT(Hz, 0.05f);
    ComputeAxialRingField(0, 5, 4, 0, -3, Hz, Hr);  // below the south face: still along +z
    EXPECT_GT(Hz, 0.05f);
    ComputeAxialRingField(2, 5, 4, 0, 0, Hz, Hr);  // in the hole the return field runs along -z
    EXPECT_LT(Hz, -0.1f);
    ComputeAxialRingField(2, 5, 4, 6, 3, Hz, Hr);  // above, beyond the rim: spreads outward
    EXPECT_GT(Hr, 0.05f);
    ComputeAxialRingField(2, 5, 4, 6, -3, Hz, Hr);  // below, beyond the rim: converges inward
    EXPECT_LT(Hr, -0.05f);
    ComputeAxialRingField(2, 5, 4, 8, 0, Hz, Hr);  // beside the ring: returns along -z
    EXPECT_LT(Hz, -0.01f);
}

TEST(FieldDirection, RadialRingMagnetizedOutward)
{
    float Hz, Hr;
    ComputeRadialRingField(2, 5, 4, 3.5f, 0, Hz, Hr);  // in the material: inward
    EXPECT_LT(Hr, -0.3f);
    ComputeRadialRingField(2, 5, 4, 8, 0, Hz, Hr);  // outside the north (outer) face: outward
    EXPECT_GT(Hr, 0.01f);
    ComputeRadialRingField(2, 5, 4, 0, 3, Hz, Hr);  // on the axis above: drawn back into the hole
    EXPECT_LT(Hz, -0.1f);
}

TEST(FieldDirection, DiametricRingMagnetizedAlongAzimuthZero)
{
    float Hz, Hr, Hfi;
    ComputeDiametricRingField(2, 5, 4, 3.5f, 0, 0, Hz, Hr, Hfi);  // material on the +x side: opposes +x
    EXPECT_LT(Hr, -0.2f);
    ComputeDiametricRingField(2, 5, 4, 3.5f, 0, 3.1415927f, Hz, Hr, Hfi);  // -x side: radial is -x
    EXPECT_GT(Hr, 0.2f);
    ComputeDiametricRingField(2, 5, 4, 3.5f, 0, 1.5707964f, Hz, Hr, Hfi);  // +y side: azimuthal is -x
    EXPECT_GT(Hfi, 0.05f);
    ComputeDiametricRingField(2, 5, 4, 8, 0, 0, Hz, Hr, Hfi);  // beyond the north side: along +x
    EXPECT_GT(Hr, 0.01f);
    ComputeDiametricRingField(2, 5, 4, 8, 0, 1.5707964f, Hz, Hr, Hfi);  // beside it: returns along -x
    EXPECT_GT(Hfi, 0.005f);
}

TEST(FieldDirection, PlateMagnetizedAlongPlusZ)
{
    float Hx, Hy, Hz;
    ComputePlateField(10, 20, 2, 0, 0, 0, Hx, Hy, Hz);  // inside: opposes +z
    EXPECT_LT(Hz, -0.5f);
    ComputePlateField(10, 20, 2, 5, 3, 2, Hx, Hy, Hz);  // above: along +z, spreading outward
    EXPECT_GT(Hz, 0.1f);
    EXPECT_GT(Hx, 0.0f);
    EXPECT_GT(Hy, 0.0f);
    ComputePlateField(10, 20, 2, 5, 3, -2, Hx, Hy, Hz);  // below: along +z, converging
    EXPECT_GT(Hz, 0.1f);
    EXPECT_LT(Hx, 0.0f);
    EXPECT_LT(Hy, 0.0f);
    ComputePlateField(10, 20, 2, 10, 0, 0.5f, Hx, Hy, Hz);  // side face, upper half: outward
    EXPECT_GT(Hx, 0.1f);
    ComputePlateField(10, 20, 2, 10, 0, -0.5f, Hx, Hy, Hz);  // lower half: inward
    EXPECT_LT(Hx, -0.1f);
    ComputePlateField(10, 20, 2, 15, 0, 0, Hx, Hy, Hz);  // beside: returns along -z
    EXPECT_LT(Hz, -0.01f);
}

TEST(FieldDirection, SegmentMagnetizedOutward)
{
    float Hz, Hr, Hfi;
    ComputeSegmentField(10, 20, 5, 1, 15, 0, 0, Hz, Hr, Hfi);  // in the material: inward
    EXPECT_LT(Hr, -0.2f);
    ComputeSegmentField(10, 20, 5, 1, 25, 0, 0, Hz, Hr, Hfi);  // beyond the outer (north) face
    EXPECT_GT(Hr, 0.05f);
    ComputeSegmentField(10, 20, 5, 1, 25, 3, 0.2f, Hz, Hr, Hfi);  // above it: spreading upward
    EXPECT_GT(Hz, 0.01f);
    ComputeSegmentField(10, 20, 5, 1, 25, -3, 0.2f, Hz, Hr, Hfi);
    EXPECT_LT(Hz, -0.01f);
    ComputeSegmentField(10, 20, 5, 1, 25, 0, 0.6f, Hz, Hr, Hfi);  // beyond the side at +fi: outward
    EXPECT_GT(Hfi, 0.0f);
}

TEST(FieldDirection, TrapezoidMagnetizedAlongPlusZ)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 8, 0, 0, 0, Hx, Hy, Hz);  // inside: opposes +z
    EXPECT_LT(Hz, -0.5f);
    ComputeTrapezoidField(5, 10, 6, 4, 8, 2, 3, 3, Hx, Hy, Hz);  // above: +z, spreading outward
    EXPECT_GT(Hz, 0.05f);
    EXPECT_GT(Hx, 0.0f);
    EXPECT_GT(Hy, 0.0f);
    ComputeTrapezoidField(5, 10, 6, 4, 8, 2, -3, -3, Hx, Hy, Hz);  // below: +z, converging
    EXPECT_GT(Hz, 0.05f);
    EXPECT_LT(Hx, 0.0f);
    EXPECT_GT(Hy, 0.0f);
    ComputeTrapezoidField(5, 10, 6, 4, 8, 0, -8, 0, Hx, Hy, Hz);  // beside the base: returns along -z
    EXPECT_LT(Hz, -0.005f);
}

// The trapezoid with F = a is the rectangle b x a; its arc-tangent sum is the
// plate's corner formula with the factor 0.0796 instead of 1/(4*pi), its line
// sums sample the plate's in-plane integrals every 0.01: the two kernels,
// computed independently, agree in direction and size.
TEST(FieldDirection, TrapezoidWithoutTaperAgreesWithThePlate)
{
    const float a = 4;
    const float b = 6;
    const float H = 2;
    const struct {
        float x, y, z;
    } points[] = {{0, -2, 0}, {1, -1, 1.5f}, {4, -2, 0.5f}, {-2, 1, -1.4f}, {2.5f, -3.5f, 3}};
    for (const auto& p : points) {
        float tx, ty, tz, px, py, pz;
        ComputeTrapezoidField(a, b, 0, H, a, p.x, p.y, p.z, tx, ty, tz);
        ASSERT_TRUE(ComputePlateField(a, b, H, p.x, p.y + a / 2, p.z, px, py, pz));
        EXPECT_NEAR(tz, pz * (0.0796 / 0.07957747154594767), 2e-6) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(tx, px, 2e-3) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(ty, py, 2e-3) << p.x << " " << p.y << " " << p.z;
    }
}

// ------------------------------------------- points the formulas leave open

// The plate's in-plane components in double precision, every logarithm's
// argument Y + R (X + R) taken in its cancellation-free form (X*X + Z*Z)/(R - Y)
// where Y < 0: accurate close to an edge line, where single precision is not.
double PlateInPlaneReference(double A, double B, double H, double x, double y, double z, bool xComponent)
{
    const double X[2] = {B / 2 - x, -B / 2 - x};
    const double Y[2] = {A / 2 - y, -A / 2 - y};
    const double Z[2] = {H / 2 - z, -H / 2 - z};
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) {
                const double sigma = ((i + j + k) % 2 == 0) ? 1.0 : -1.0;
                const double R = std::sqrt(X[i] * X[i] + Y[j] * Y[j] + Z[k] * Z[k]);
                const double along = xComponent ? Y[j] : X[i];
                const double across = xComponent ? X[i] : Y[j];
                const double u = along >= 0 ? along + R : (across * across + Z[k] * Z[k]) / (R - along);
                sum += sigma * std::log(u);
            }
        }
    }
    return sum / (4.0 * 3.141592653589793);
}

TEST(PlateEdgeLine, BeyondThePlateTheComponentIsItsLimit)
{
    // x = B/2, z = H/2, y beyond A/2: on the extension of an edge along y.
    float Hx, Hy, Hz = kUnset;
    ASSERT_TRUE(ComputePlateField(10, 20, 2, 10, 8, 1, Hx, Hy, Hz));
    ASSERT_TRUE(std::isfinite(Hx));
    EXPECT_TRUE(std::isfinite(Hy));
    EXPECT_EQ(Hz, kUnset);  // on the face plane
    // Continuous there: the same from every side.
    for (const double dx : {-1e-4, 1e-4}) {
        for (const double dz : {-1e-4, 1e-4}) {
            EXPECT_NEAR(Hx, PlateInPlaneReference(10, 20, 2, 10 + dx, 8, 1 + dz, true), 2e-5) << dx << " " << dz;
        }
    }
    // The same along x, beyond B/2 on the edge y = -A/2, z = -H/2.
    ASSERT_TRUE(ComputePlateField(10, 20, 2, 14, -5, -1, Hx, Hy, Hz));
    ASSERT_TRUE(std::isfinite(Hy));
    EXPECT_NEAR(Hy, PlateInPlaneReference(10, 20, 2, 14, -5 - 1e-4, -1 + 1e-4, false), 2e-5);
    EXPECT_NEAR(Hy, PlateInPlaneReference(10, 20, 2, 14, -5 + 1e-4, -1 - 1e-4, false), 2e-5);
}

TEST(PlateEdgeLine, WhereSinglePrecisionLosesTheOffsetTheExactFormIsUsed)
{
    // 1e-4 off the extension of the edge: X*X + Z*Z is lost beside R*R in
    // single precision, so Y + R is 0 there; the exact equivalent is used.
    float Hx, Hy, Hz;
    ASSERT_TRUE(ComputePlateField(10, 20, 2, 10.0001f, 8, 1, Hx, Hy, Hz));
    float onLine, unused1, unused2;
    ComputePlateField(10, 20, 2, 10, 8, 1, onLine, unused1, unused2);
    EXPECT_NEAR(Hx, onLine, 1e-5);
}

TEST(PlateEdgeLine, OnTheEdgeTheInPlaneFieldAcrossItHasNoValue)
{
    float Hx, Hy, Hz = kUnset;
    // The edge x = B/2, z = H/2 along y: Hx diverges logarithmically, Hy is finite.
    ASSERT_TRUE(ComputePlateField(10, 20, 2, 10, 0, 1, Hx, Hy, Hz));
    EXPECT_TRUE(std::isnan(Hx));
    EXPECT_TRUE(std::isfinite(Hy));
    // The edge y = -A/2, z = -H/2 along x: Hy has no value.
    ASSERT_TRUE(ComputePlateField(10, 20, 2, 3, -5, -1, Hx, Hy, Hz));
    EXPECT_TRUE(std::isfinite(Hx));
    EXPECT_TRUE(std::isnan(Hy));
}

TEST(SegmentSampleAtThePoint, OnTheFacePlaneTheTermsTakeTheirLimit)
{
    // fi_c = 0.999: A = 499.5, a sample at psi = 0 exactly, the point's azimuth.
    float Hz, Hr, Hfi;
    literal::ComputeSegmentField(10, 20, 5, 0.999f, 15, 2.5f, 0, Hz, Hr, Hfi);
    ASSERT_TRUE(std::isnan(Hr));  // the formula: 0/0 in the arc tangent, 0*ln 0
    for (const float r : {15.0f, 25.0f, 5.0f}) {
        ComputeSegmentField(10, 20, 5, 0.999f, r, 2.5f, 0, Hz, Hr, Hfi);
        ASSERT_TRUE(std::isfinite(Hz) && std::isfinite(Hr) && std::isfinite(Hfi)) << r;
        // The limit: the formula at neighbouring points, in z and in azimuth.
        for (const float dz : {-1e-4f, 1e-4f}) {
            for (const float dfi : {-1e-6f, 1e-6f}) {
                float lz, lr, lf;
                literal::ComputeSegmentField(10, 20, 5, 0.999f, r, 2.5f + dz, dfi, lz, lr, lf);
                EXPECT_NEAR(Hz, lz, 2e-4) << r << " " << dz << " " << dfi;
                EXPECT_NEAR(Hr, lr, 2e-4) << r << " " << dz << " " << dfi;
                EXPECT_NEAR(Hfi, lf, 2e-4) << r << " " << dz << " " << dfi;
            }
        }
    }
}

TEST(SegmentSampleAtThePoint, OnTheCylinderBeyondTheHeightTheLinesCancel)
{
    // r = R2 at the azimuth of a sample, above the segment: the sample's line
    // along z passes through the point outside the magnet.
    float Hz, Hr, Hfi;
    ComputeSegmentField(10, 20, 5, 0.999f, 20, 4, 0, Hz, Hr, Hfi);
    ASSERT_TRUE(std::isfinite(Hz) && std::isfinite(Hr) && std::isfinite(Hfi));
    float lz, lr, lf;
    literal::ComputeSegmentField(10, 20, 5, 0.999f, 20.0001f, 4, 1e-6f, lz, lr, lf);
    EXPECT_NEAR(Hz, lz, 2e-3);
    EXPECT_NEAR(Hr, lr, 2e-3);
    EXPECT_NEAR(Hfi, lf, 2e-3);
}

// The segment's sampled potential in double precision with d2 = S*S - w*w
// taken as (R - r*c)^2 + (r*s)^2, free of the rounding of R*R to single
// precision, and its three forward differences.
void SegmentReference(double R1, double R2, double H, float fi_c, double r, double z, double fi, double (&out)[3])
{
    const double A = fi_c / 2.0f * 1000.0f;
    const auto U = [&](double rho, double zeta, double phi) {
        double sum = 0.0;
        for (double k = -A; k <= A; k += 1.0) {
            const double psi = 0.001 * k + 0.0005;
            const double c = std::cos(psi - phi);
            const double s = std::sin(psi - phi);
            const auto P = [&](double R, double w) {
                const double a = R - rho * c;
                const double rs = rho * s;
                const double d2 = a * a + rs * rs;
                const double S = std::sqrt(d2 + w * w);
                const double lr = w > 0   ? std::log(d2 / ((S + w) * (S + w)))
                                  : w < 0 ? std::log((S - w) * (S - w) / d2)
                                          : 0.0;
                const double t2 = w == 0   ? 0.0
                                  : a >= 0 ? w * std::log(a + S)
                                           : w * std::log((rs * rs + w * w) / (S - a));
                const double t3 = rs == 0 ? 0.0 : rs * std::atan(w * a / (rs * S));
                return 0.5 * rho * c * lr + t2 - t3;
            };
            const double h = H / 2;
            sum += 0.001 * ((P(R2, zeta - h) - P(R1, zeta - h)) - (P(R2, zeta + h) - P(R1, zeta + h)));
        }
        return -0.079 * sum;
    };
    const double u0 = U(r, z, fi);
    out[0] = -(u0 - U(r, z + 0.01, fi)) / 0.01;
    out[1] = -(u0 - U(r + 0.01, z, fi)) / 0.01;
    out[2] = -(u0 - U(r, z, fi + 0.01)) / (0.01 * r);
}

TEST(SegmentOnCylinder, WhereSinglePrecisionRSquaredBreaksTheFormulaTheExactFormIsUsed)
{
    // r = R1, within the height: R1*R1 rounded to single precision makes
    // S*S - w*w negative for the samples nearest the point's azimuth.
    const float R1 = 0x1.cdab78p+3f;
    const float R2 = 0x1.6423c8p+4f;
    const float H = 0x1.23b386p+2f;
    const float fi_c = 0x1.4c18dap+0f;
    const float z = -0x1.b8b248p+0f;
    const float fi = 0x1.aaf91p-2f;
    float Hz, Hr, Hfi;
    literal::ComputeSegmentField(R1, R2, H, fi_c, R1, z, fi, Hz, Hr, Hfi);
    ASSERT_TRUE(std::isnan(Hr));
    ComputeSegmentField(R1, R2, H, fi_c, R1, z, fi, Hz, Hr, Hfi);
    double reference[3];
    SegmentReference(R1, R2, H, fi_c, R1, z, fi, reference);
    EXPECT_NEAR(Hz, reference[0], 1e-5);
    EXPECT_NEAR(Hr, reference[1], 5e-3);
    EXPECT_NEAR(Hfi, reference[2], 1e-5);
}

TEST(SegmentSampleAtThePoint, OnTheChargedLineOrEdgeThereIsNoValue)
{
    float Hz, Hr, Hfi;
    // On the cylinder within the height: the sampled charge line itself.
    ComputeSegmentField(10, 20, 5, 0.999f, 20, 1, 0, Hz, Hr, Hfi);
    EXPECT_TRUE(std::isnan(Hz) && std::isnan(Hr) && std::isnan(Hfi));
    // On an edge (r = R1, z = -H/2) at the sample.
    ComputeSegmentField(10, 20, 5, 0.999f, 10, -2.5f, 0, Hz, Hr, Hfi);
    EXPECT_TRUE(std::isnan(Hz) && std::isnan(Hr) && std::isnan(Hfi));
}

TEST(SegmentWidth, UncountableWidthHasNoValueAndReturnsAtOnce)
{
    float Hz, Hr, Hfi;
    ComputeSegmentField(10, 20, 5, 1e10f, 15, 0, 0, Hz, Hr, Hfi);
    EXPECT_TRUE(std::isnan(Hz) && std::isnan(Hr) && std::isnan(Hfi));
    ComputeSegmentField(10, 20, 5, std::numeric_limits<float>::infinity(), 15, 0, 0, Hz, Hr, Hfi);
    EXPECT_TRUE(std::isnan(Hz) && std::isnan(Hr) && std::isnan(Hfi));
}

TEST(TrapezoidFacePlane, InsideTheOutlineTheValueJustInside)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 8, 2, -1, 2, Hx, Hy, Hz);  // on the top face
    ASSERT_TRUE(std::isfinite(Hx) && std::isfinite(Hy) && std::isfinite(Hz));
    float ix, iy, iz, ox, oy, oz;
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, 2, -1, 2 - 1e-4f, ix, iy, iz);
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, 2, -1, 2 + 1e-4f, ox, oy, oz);
    EXPECT_NEAR(Hz, iz, 1e-4);
    EXPECT_GT(oz - iz, 0.9f);  // the jump across the charged face
    EXPECT_NEAR(Hx, ix, 1e-4);
    EXPECT_NEAR(Hy, iy, 1e-4);
    ComputeTrapezoidField(5, 10, 6, 4, 8, -2, 1, -2, Hx, Hy, Hz);  // on the bottom face
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, -2, 1, -2 + 1e-4f, ix, iy, iz);
    EXPECT_NEAR(Hz, iz, 1e-4);
}

TEST(TrapezoidFacePlane, OutsideTheOutlineTheSameFromBothSides)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 8, 8, 0.5f, 2, Hx, Hy, Hz);
    float ix, iy, iz, ox, oy, oz;
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, 8, 0.5f, 2 - 1e-4f, ix, iy, iz);
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, 8, 0.5f, 2 + 1e-4f, ox, oy, oz);
    EXPECT_NEAR(Hz, iz, 1e-4);
    EXPECT_NEAR(Hz, oz, 1e-4);
}

TEST(TrapezoidFacePlane, SamplesOnTheJunctionCancel)
{
    // y = 0 inside the outline, x on the 0.01 grid: the infinite samples of
    // Q(t, 0) in Y1 and Y4 cancel; Hy is the limit.
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 8, 1, 0, 2, Hx, Hy, Hz);
    ASSERT_TRUE(std::isfinite(Hy));
    float lx, ly, lz;
    literal::ComputeTrapezoidField(5, 10, 6, 4, 8, 1, 1e-4f, 2 - 1e-4f, lx, ly, lz);
    EXPECT_NEAR(Hy, ly, 1e-3);
}

TEST(TrapezoidFacePlane, OnAnEdgeTheFieldAcrossItHasNoValue)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 8, 5, -2, 2, Hx, Hy, Hz);  // the edge x = b/2, at a sample
    EXPECT_TRUE(std::isnan(Hx));
    EXPECT_TRUE(std::isfinite(Hy));
    EXPECT_TRUE(std::isfinite(Hz));
    ComputeTrapezoidField(5, 10, 6, 4, 8, 3, 0, -2, Hx, Hy, Hz);  // corner (c/2, 0) of the outline
    EXPECT_TRUE(std::isnan(Hy));
}

TEST(TrapezoidDegenerate, WithoutTaperTheLimitOfAVanishingTaper)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 10, 6, 4, 5, 2, 1, 3, Hx, Hy, Hz);  // F = a
    ASSERT_TRUE(std::isfinite(Hx) && std::isfinite(Hy) && std::isfinite(Hz));
    float lx, ly, lz;
    literal::ComputeTrapezoidField(5, 10, 6, 4, 5.001f, 2, 1, 3, lx, ly, lz);
    EXPECT_NEAR(Hx, lx, 1e-3);
    EXPECT_NEAR(Hy, ly, 1e-3);
    EXPECT_NEAR(Hz, lz, 1e-3);
}

TEST(TrapezoidDegenerate, StraightSidesTakeTheValueOfEveryOtherTop)
{
    // c = b with 50*b whole: the tapered edges' end samples divide 0 by 0.
    float Hx, Hy, Hz;
    literal::ComputeTrapezoidField(5, 10, 10, 4, 8, 2, 1, 3, Hx, Hy, Hz);
    ASSERT_TRUE(std::isnan(Hy));
    ComputeTrapezoidField(5, 10, 10, 4, 8, 2, 1, 3, Hx, Hy, Hz);
    ASSERT_TRUE(std::isfinite(Hx) && std::isfinite(Hy) && std::isfinite(Hz));
    float lx, ly, lz;
    literal::ComputeTrapezoidField(5, 10, 10.0001f, 4, 8, 2, 1, 3, lx, ly, lz);
    EXPECT_NEAR(Hx, lx, 1e-4);
    EXPECT_NEAR(Hy, ly, 1e-4);
    EXPECT_NEAR(Hz, lz, 1e-4);
}

TEST(TrapezoidDegenerate, NoThicknessNoField)
{
    for (const float z : {0.0f, 0.5f, -1.0f}) {
        float Hx, Hy, Hz;
        ComputeTrapezoidField(5, 10, 6, 0, 8, 1, -1, z, Hx, Hy, Hz);
        EXPECT_EQ(Hx, 0.0f) << z;
        EXPECT_EQ(Hy, 0.0f) << z;
        EXPECT_EQ(Hz, 0.0f) << z;
    }
}

TEST(TrapezoidDegenerate, AllSizesZeroGiveNoField)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(0, 0, 0, 0, 0, 0, 0, 0, Hx, Hy, Hz);
    EXPECT_EQ(Hx, 0.0f);
    EXPECT_EQ(Hy, 0.0f);
    EXPECT_EQ(Hz, 0.0f);
}

TEST(TrapezoidDegenerate, UncountableSizesHaveNoValueAndReturnAtOnce)
{
    float Hx, Hy, Hz;
    ComputeTrapezoidField(5, 1e30f, 6, 4, 8, 0, 0, 0, Hx, Hy, Hz);
    EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz));
    ComputeTrapezoidField(5, 10, 6, 4, std::numeric_limits<float>::infinity(), 0, 0, 0, Hx, Hy, Hz);
    EXPECT_TRUE(std::isnan(Hx) && std::isnan(Hy) && std::isnan(Hz));
}

// ------------------------------------------- fast and literal, bit for bit
//
// Pseudo-random points with a fixed seed, a share of them on the seams the
// formulas branch at; wherever the straightforward form gives a finite value
// the fast kernel gives the same bits, elsewhere it gives NaN or a limit.

class Points {
public:
    explicit Points(unsigned seed) : m_engine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine) == 0; }
    template <std::size_t N>
    float Pick(const float (&values)[N])
    {
        return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(m_engine)];
    }

private:
    std::mt19937 m_engine;
};

struct Comparison {
    int compared = 0;
    int open = 0;  // literal not finite: ours NaN or a limit

    ~Comparison() { ::testing::Test::RecordProperty("open", open); }
};

void Compare(Comparison& c, const float (&literal)[3], const float (&fast)[3], int n, const std::string& where)
{
    bool finite = true;
    for (int i = 0; i < n; ++i) {
        finite = finite && std::isfinite(literal[i]);
    }
    if (!finite) {
        ++c.open;
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(std::isinf(fast[i])) << where;
        }
        return;
    }
    ++c.compared;
    for (int i = 0; i < n; ++i) {
        EXPECT_BITS(literal[i], fast[i]) << where << " component " << i;
    }
}

// A kernel's inputs in its order.
struct Inputs {
    float v[8];
    int n;
};

std::string Where(const Inputs& in)
{
    std::string s;
    for (int i = 0; i < in.n; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%a ", static_cast<double>(in.v[i]));
        s += text;
    }
    return s;
}

// What both forms gave at one point.
struct Evaluation {
    float literal[3] = {kUnset, kUnset, kUnset};
    float fast[3] = {kUnset, kUnset, kUnset};
    bool literalAccepted = true;  // only the plate refuses points
    bool fastAccepted = true;
    bool comparable = true;  // false: a point whose value is tested on its own
};

// The draws of each kernel: dimensions over their valid ranges, and points
// often on the seams that kernel branches at.

// r of the axially and the radially magnetized ring: one in five on the
// axis, around the threshold 0.001 of their forms on the axis, or on a
// cylinder of the ring.
float DrawRingR(Points& p, float R1, float R2)
{
    float r = p.Uniform(0.0f, 2.0f * R2);
    if (p.OneIn(5)) {
        r = p.Pick({0.0f, 0.0009f, 0.00099f, 0.001f, 0.0011f, R1, R2});
    }
    return r;
}

Inputs DrawAxialRing(Points& p)
{
    const float R1 = p.OneIn(4) ? 0.0f : p.Uniform(0.0f, 6.0f);
    const float R2 = R1 + p.Uniform(0.2f, 8.0f);
    const float H = p.Uniform(0.1f, 10.0f);
    const float r = DrawRingR(p, R1, R2);
    float z = p.Uniform(-H, H);
    if (p.OneIn(5)) {
        z = p.Pick({0.0f, H / 2.0f, -H / 2.0f, H / 2.0f + 0.0009f, H / 2.0f - 0.001f, -H / 2.0f - 0.002f});
    }
    return {{R1, R2, H, r, z}, 5};
}

Inputs DrawRadialRing(Points& p)
{
    const float R1 = p.Uniform(0.1f, 6.0f);
    const float R2 = R1 + p.Uniform(0.2f, 8.0f);
    const float H = p.Uniform(0.1f, 10.0f);
    const float r = DrawRingR(p, R1, R2);
    float z = p.Uniform(-H, H);
    if (p.OneIn(5)) {
        z = p.Pick({0.0f, H / 2.0f, -H / 2.0f, H / 2.0f - 0.1f, -H / 2.0f - 0.1f});
    }
    return {{R1, R2, H, r, z}, 5};
}

Inputs DrawDiametricRing(Points& p)
{
    const float R1 = p.Uniform(0.1f, 6.0f);
    const float R2 = R1 + p.Uniform(0.2f, 8.0f);
    const float H = p.Uniform(0.1f, 10.0f);
    float r = p.Uniform(0.0f, 2.0f * R2);
    if (p.OneIn(5)) {
        r = p.Pick({0.0f, 0.001f, R1, R2});
    }
    float z = p.Uniform(-H, H);
    if (p.OneIn(5)) {
        z = p.Pick({0.0f, H / 2.0f, -H / 2.0f});
    }
    const float fi = p.Uniform(-7.0f, 7.0f);
    return {{R1, R2, H, r, z, fi}, 6};
}

Inputs DrawPlate(Points& p)
{
    const float A = p.Uniform(0.05f, 30.0f);
    const float B = p.Uniform(0.05f, 30.0f);
    const float H = p.Uniform(0.05f, 10.0f);
    const auto coordinate = [&](float half) {
        if (p.OneIn(4)) {
            const float offsets[] = {0.0f, 0.005f, -0.01f, 0.01f, 0.0101f, -0.02f};
            return (p.OneIn(2) ? half : -half) + p.Pick(offsets);
        }
        return p.Uniform(-2.0f * half, 2.0f * half);
    };
    const float x = coordinate(B / 2.0f);
    const float y = coordinate(A / 2.0f);
    const float z = coordinate(H / 2.0f);
    return {{A, B, H, x, y, z}, 6};
}

Inputs DrawSegment(Points& p)
{
    const float R1 = p.Uniform(0.1f, 15.0f);
    const float R2 = R1 + p.Uniform(0.2f, 10.0f);
    const float H = p.Uniform(0.1f, 8.0f);
    const float fi_c = p.OneIn(10) ? p.Pick({0.0f, -0.5f, 0.001f, 0.0015f}) : p.Uniform(0.0f, 1.5f);
    float r = p.Uniform(0.0f, 2.0f * R2);
    if (p.OneIn(5)) {
        r = p.Pick({0.0f, 0.099f, 0.1f, 0.1001f, -1.0f, R1, R2});
    }
    float z = p.Uniform(-H, H);
    if (p.OneIn(5)) {
        z = p.Pick({0.0f, H / 2.0f, -H / 2.0f});
    }
    const float fi = p.Uniform(-2.0f, 2.0f);
    return {{R1, R2, H, fi_c, r, z, fi}, 7};
}

Inputs DrawTrapezoid(Points& p)
{
    const float a = p.Uniform(0.0f, 6.0f);
    const float b = p.Uniform(0.5f, 12.0f);
    const float cTop = p.OneIn(8) ? p.Pick({0.0f, 6.01f, 3.333f}) : p.Uniform(0.0f, b);
    const float H = p.Uniform(0.1f, 6.0f);
    const float F = a + p.Uniform(0.01f, 6.0f);
    const float x = p.OneIn(8) ? p.Pick({0.0f, b / 2.0f, -cTop / 2.0f}) : p.Uniform(-b, b);
    const float y = p.OneIn(8) ? p.Pick({0.0f, -a, F - a}) : p.Uniform(-a - 2.0f, F);
    const float z = p.OneIn(10) ? p.Pick({0.0f, H / 2.0f, -H / 2.0f, -H / 2.0f - 0.001f}) : p.Uniform(-H, H);
    return {{a, b, cTop, H, F, x, y, z}, 8};
}

// Both forms of each kernel at one point.

Evaluation EvaluateAxialRing(const float (&v)[8])
{
    Evaluation e;
    literal::ComputeAxialRingField(v[0], v[1], v[2], v[3], v[4], e.literal[0], e.literal[1]);
    ComputeAxialRingField(v[0], v[1], v[2], v[3], v[4], e.fast[0], e.fast[1]);
    return e;
}

Evaluation EvaluateRadialRing(const float (&v)[8])
{
    Evaluation e;
    literal::ComputeRadialRingField(v[0], v[1], v[2], v[3], v[4], e.literal[0], e.literal[1]);
    ComputeRadialRingField(v[0], v[1], v[2], v[3], v[4], e.fast[0], e.fast[1]);
    return e;
}

Evaluation EvaluateDiametricRing(const float (&v)[8])
{
    Evaluation e;
    literal::ComputeDiametricRingField(v[0], v[1], v[2], v[3], v[4], v[5], e.literal[0], e.literal[1], e.literal[2]);
    ComputeDiametricRingField(v[0], v[1], v[2], v[3], v[4], v[5], e.fast[0], e.fast[1], e.fast[2]);
    return e;
}

Evaluation EvaluatePlate(const float (&v)[8])
{
    Evaluation e;
    e.literalAccepted =
        literal::ComputePlateField(v[0], v[1], v[2], v[3], v[4], v[5], e.literal[0], e.literal[1], e.literal[2]);
    e.fastAccepted = ComputePlateField(v[0], v[1], v[2], v[3], v[4], v[5], e.fast[0], e.fast[1], e.fast[2]);
    return e;
}

Evaluation EvaluateSegment(const float (&v)[8])
{
    Evaluation e;
    literal::ComputeSegmentField(v[0], v[1], v[2], v[3], v[4], v[5], v[6], e.literal[0], e.literal[1], e.literal[2]);
    ComputeSegmentField(v[0], v[1], v[2], v[3], v[4], v[5], v[6], e.fast[0], e.fast[1], e.fast[2]);
    return e;
}

Evaluation EvaluateTrapezoid(const float (&v)[8])
{
    Evaluation e;
    literal::ComputeTrapezoidField(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], e.literal[0], e.literal[1],
                                   e.literal[2]);
    ComputeTrapezoidField(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], e.fast[0], e.fast[1], e.fast[2]);
    // On a face plane the formula's quotients divide by a signed zero: the
    // value there is the limit from inside, tested on its own.
    const float H = v[3];
    const float z = v[7];
    e.comparable = !(H / 2.0f - z == 0.0f || -(H / 2.0f) - z == 0.0f);
    return e;
}

struct KernelCase {
    const char* name;
    unsigned seed;
    int points;
    int leastCompared;  // points where the literal form is finite, at least
    int components;
    Inputs (*draw)(Points&);
    Evaluation (*evaluate)(const float (&)[8]);
};

void PrintTo(const KernelCase& k, std::ostream* os)
{
    *os << k.name;
}

class BitForBit : public ::testing::TestWithParam<KernelCase> {};

TEST_P(BitForBit, FastEqualsLiteral)
{
    const KernelCase& k = GetParam();
    Points p(k.seed);
    Comparison c;
    for (int n = 0; n < k.points; ++n) {
        const Inputs in = k.draw(p);
        const Evaluation e = k.evaluate(in.v);
        ASSERT_EQ(e.literalAccepted, e.fastAccepted) << Where(in);
        if (!e.comparable) {
            ++c.open;
            continue;
        }
        Compare(c, e.literal, e.fast, k.components, Where(in));
    }
    EXPECT_GT(c.compared, k.leastCompared);
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, BitForBit,
    ::testing::Values(KernelCase{"AxialRing", 1031, 3000, 2900, 2, DrawAxialRing, EvaluateAxialRing},
                      KernelCase{"RadialRing", 2053, 2000, 1940, 2, DrawRadialRing, EvaluateRadialRing},
                      KernelCase{"DiametricRing", 3079, 3000, 2900, 3, DrawDiametricRing, EvaluateDiametricRing},
                      KernelCase{"Plate", 4099, 5000, 4900, 3, DrawPlate, EvaluatePlate},
                      KernelCase{"Segment", 5113, 2000, 1900, 3, DrawSegment, EvaluateSegment},
                      KernelCase{"Trapezoid", 6133, 3000, 2700, 3, DrawTrapezoid, EvaluateTrapezoid}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex
