// What both patch writers report when they cannot start.
#pragma once

#include "language.h"

inline constexpr MessagePair kPatchNotEnoughMemory{"Not enough memory\n65,535 bytes required.", "หน่วยความจำไม่พอ"};
inline constexpr MessagePair kPatchCreatingError{"IPS file creating error\nFile name may not valid.",
                                                 "ไม่สร้างสร้างตัว IPS ได้\nชื่อของตัวIPSอาจไม่ถูกต้อง"};
