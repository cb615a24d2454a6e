#!/usr/bin/env bash
# Regenerates the golden result files of the element run tests from the
# independent reference (fields_reference.py). Each line: a case name, the
# element type, the 24 element parameters, the material's 8 curve values.
set -euo pipefail
cd "$(dirname "$0")"
#      name       type  d  D  H  r_beg r_end step_r z_beg z_end step_z fi_a  A  B  X1_beg X1_end step_X1 Y1_beg Y1_end step_Y1 Z1  fi_c F a b c    material
cases=(
  "axial      1  4  10 4  0   7   3.5  0  2.5 2.5  0    0  0  0  0  0  0 0 0  0    0 0 0 0 0    530 396 2000 277 3200 88 4600 5000"
  "radial     2  4  10 4  0.5 8.5 4    -1 2   3    0    0  0  0  0  0  0 0 0  0    0 0 0 0 0    16328 15708 1000 10053 5550 3456 7500 7700"
  "diametric  3  4  10 4  0   7   3.5  0  1   1    0.7  0  0  0  0  0  0 0 0  0    0 0 0 0 0    2550 2450 450 1500 1850 750 2250 2400"
  "plate      4  0  0  2  0   0   0    0  0   0    0    10 20 -5 15 10 0 3 3  1.5  0 0 0 0 0    603 597 11500 578 12300 503 12950 14000"
  "plateface  4  0  0  2  0   0   0    0  0   0    0    10 20 0  8  4  0 4 4  1    0 0 0 0 0    603 597 11500 578 12300 503 12950 14000"
  "segment    5  10 20 5  5   25  10   0  3   3    0.2  0  0  0  0  0  0 0 0  0    1 0 0 0 0    7900 7200 3000 6000 4800 4000 5700 5700"
  "trapezoid  6  0  0  4  0   0   0    0  0   0    0    0  0  -2 2  2  0 3 3  3    0 8 5 10 6   452 427 10000 415 10700 377 11200 13000"
)
for line in "${cases[@]}"; do
  read -r name type rest <<<"$line"
  files=(Hr.xls Hz.xls)
  if [ "$type" -ge 3 ]; then files+=(H_fi.xls); fi
  for f in "${files[@]}"; do
    # shellcheck disable=SC2086
    python3 fields_reference.py file "$type" "$f" $rest >"golden/${name}_${f}"
  done
done
