// The window's own texts in every language. The engine's messages are the engine's own.
#pragma once

#include "engine/text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The captions a language switch sets, named after the controls that show them, in the order
// they are set.
namespace captions {
inline constexpr Text Options1{"Options", "ตัวเลือก"};
inline constexpr Text Compactpatch1{"Compact patch", "ตัว IPS ขนาดเล็กที่สุด"};
inline constexpr Text About1{"About", "เกี่ยวกับ..."};
inline constexpr Text TabSheet1{"Use IPS", "ใช้ IPS"};
inline constexpr Text TabSheet2{"Make IPS", "สร้าง IPS"};
inline constexpr Text GroupBox1{"File to patch : ", "แฟ้มที่จะถูก IPS : "};
inline constexpr Text GroupBox2{"IPS patch : ", "ตัว IPS ที่จะใช้ : "};
inline constexpr Text GroupBox6{"Option : ", "เพิ่มเติม : "};
inline constexpr Text CheckBox1{"Make backup", "สร้างแฟ้มสำรอง"};
inline constexpr Text BitBtn1{"Apply patch", "รวมร่าง!!!"};
inline constexpr Text GroupBox3{"Current file : ", "แฟ้มอันที่แก้แล้ว : "};
inline constexpr Text GroupBox4{"Original file : ", "แฟ้มต้นฉบับ : "};
inline constexpr Text GroupBox5{"IPS file : ", "ตัว IPS ผลลัพธ์ : "};
inline constexpr Text BitBtn2{"Create patch", "ไปดีนะลูก"};
inline constexpr Text StatusLabel{"Status :", "สถานะ :"};
} // namespace captions

// "Ready" stands twice on purpose: it comes up twice as often as each other English entry.
inline constexpr std::array<std::string_view, 4> kEnglishReadyTexts{"Ready", "Ready", "ready", "I'm ready"};
inline constexpr std::array<std::string_view, 5> kThaiReadyTexts{"พร้อม", "พร้อมสิ", "พร้อมเสมอ",
                                                                 "พร้อมอยู่แล้ว", "มาเลยดีกว่า"};
// The ready texts of each language, one column per language.
inline constexpr std::array<std::span<const std::string_view>, kLanguageCount> kReadyTexts{kEnglishReadyTexts,
                                                                                            kThaiReadyTexts};
static_assert(std::ranges::none_of(kReadyTexts, [](auto texts) { return texts.empty(); }),
              "every language has its ready texts");

// What a command shows in status panel 1 while its engine runs, and after a success; the
// command-line tool prints the same done texts.
struct CommandTexts {
    Text process;
    Text done;
};

inline constexpr CommandTexts kApplyTexts{{"Patching process...", "กระทำการ IPS..."},
                                          {"Patching done.", "กระทำการ IPS เรียบร้อย"}};
inline constexpr CommandTexts kMakeTexts{{"Making process...", "สร้างตัว IPS..."},
                                         {"Making done.", "สร้างเสร็จเรียบร้อย"}};

// The error shown when the settings file could not be written; fileName as it is shown to the user.
std::string SettingsNotWrittenText(Language language, std::string_view fileName);

} // namespace app
