// The two records of an assembly calculation: the dimensions of all eleven
// assembly types and all their results. Single precision, centimetres, oersted,
// gauss, kilogram-force. Both start zeroed, which is what a results box shows
// before any calculation.
#pragma once

namespace korvex {

// Dimensions in cm, named as the assembly dialog's labels name them. The
// comment after each field gives the types whose calculation reads it.
struct AssemblyParams {
    float delta = 0.0f;   // 1-9 working air gap; type 10 writes (dpn - dk) / 2 here
    float a = 0.0f;       // 1-7, 9
    float b = 0.0f;       // 1, 2, 7, 9
    float c = 0.0f;       // 1, 2, 6, 7, 9; type 6 replaces it by 2a + delta - 2c
    float h1 = 0.0f;      // 1-5, 7, 8; type 5: the magnet diameter d_nak
    float h11 = 0.0f;     // 1-8; type 5: d_nak as well
    float h2 = 0.0f;      // 1, 2
    float h22 = 0.0f;     // 1, 2, 6
    float h3 = 0.0f;      // 1
    float h33 = 0.0f;     // 1
    float t = 0.0f;       // 6
    float L_nak = 0.0f;   // 4, 5
    float D_magn = 0.0f;  // 8 outer diameter of the ring magnet
    float d_magn = 0.0f;  // 8 inner diameter of the ring magnet
    float L_mag = 0.0f;   // 6
    float D_nak = 0.0f;   // 5
    float h_pm = 0.0f;    // 9
    float A_pm = 0.0f;    // 9
    float D = 0.0f;       // 9; 11 outer diameter of the cup
    float DpN = 0.0f;     // 10
    float dpn = 0.0f;     // 10
    float dk = 0.0f;      // 10 outer diameter of the steel core
    float d = 0.0f;       // 10 bore of the core; 11 inner diameter of the cup wall
    float dpm = 0.0f;     // 10 inner diameter of the ring magnet
    float Dpm = 0.0f;     // 10 outer diameter of the ring magnet
    float hpn = 0.0f;     // 10
    float hpm = 0.0f;     // 10 magnet height along the magnetization
    float hk = 0.0f;      // 10
    float dm = 0.0f;      // 11 magnet diameter
    float L3 = 0.0f;      // 11, may be 0
    float Lm = 0.0f;      // 11 magnet length
    float h = 0.0f;       // 11, read only by the dialog's saturation check
};

// Results; the comment gives the types that write the field. A calculation
// writes only the fields of its own type and leaves every other one as it was.
struct AssemblyResults {
    float SIGMA = 0.0f;     // 1-9 leakage coefficient
    float G_delta = 0.0f;   // 1-9 SIGMA * S_delta / delta, cm
    float l_m = 0.0f;       // 1-9 magnet length along the magnetization, cm
    float alpha = 0.0f;     // 1-9 angle of the load line, rad
    float alphaDeg = 0.0f;  // 1-9 the same in degrees
    float S_m = 0.0f;       // 1-11 magnet cross-section, cm^2
    float S_delta = 0.0f;   // 1-9 working-gap cross-section, cm^2
    float B_pm = 0.0f;      // 1-10 magnet induction at the working point, Gs
    float B_rz = 0.0f;      // 1-9 gap induction from the flux, Gs
    float H_pm = 0.0f;      // 1-10 magnet field at the working point, Oe
    float H_rz = 0.0f;      // 1-9 gap field from the magnetomotive force, Oe
    float B_aver = 0.0f;    // 1-9 (B_rz + H_rz) / 2, Gs
    float G1 = 0.0f;        // 10 partial permeances, cm
    float G2 = 0.0f;
    float G3 = 0.0f;
    float G4 = 0.0f;
    float G5 = 0.0f;
    float G6 = 0.0f;
    float G7 = 0.0f;
    float G8 = 0.0f;
    float G9 = 0.0f;
    float G10 = 0.0f;
    float G11 = 0.0f;
    float A_out = 0.0f;  // 10 surface term of the outer permeances, cm^2
    float Gin = 0.0f;    // 10 inner permeance, cm
    float Gout = 0.0f;   // 10 outer permeance, cm
    float Gtot = 0.0f;   // 10 Gin + Gout, cm
    float S_k = 0.0f;    // 10 core cross-section, cm^2
    float F = 0.0f;      // 11 attraction force, kgf
    float Hk = 0.0f;     // 10 field in the steel core, Oe
    float Bk = 0.0f;     // 10 induction in the steel core, Gs
    float B_gap = 0.0f;  // 10 gap induction of the radial-gap system, Gs
};

}  // namespace korvex
