// The window's own texts, each English beside its Thai (UTF-8), so that every text visibly
// exists in both languages. The engine's messages are the engine's own.
#pragma once

#include <QString>

#include <array>

struct TextPair {
    const char* english;
    const char* thai;

    QString In(bool thai) const { return QString::fromUtf8(thai ? this->thai : english); }
};

namespace captions {
inline constexpr TextPair Options1{"Options", "ตัวเลือก"};
inline constexpr TextPair Compactpatch1{"Compact patch", "ตัว IPS ขนาดเล็กที่สุด"};
inline constexpr TextPair About1{"About", "เกี่ยวกับ..."};
inline constexpr TextPair TabSheet1{"Use IPS", "ใช้ IPS"};
inline constexpr TextPair TabSheet2{"Make IPS", "สร้าง IPS"};
inline constexpr TextPair GroupBox1{"File to patch : ", "แฟ้มที่จะถูก IPS : "};
inline constexpr TextPair GroupBox2{"IPS patch : ", "ตัว IPS ที่จะใช้ : "};
inline constexpr TextPair GroupBox6{"Option : ", "เพิ่มเติม : "};
inline constexpr TextPair CheckBox1{"Make backup", "สร้างแฟ้มสำรอง"};
inline constexpr TextPair BitBtn1{"Apply patch", "รวมร่าง!!!"};
inline constexpr TextPair GroupBox3{"Current file : ", "แฟ้มอันที่แก้แล้ว : "};
inline constexpr TextPair GroupBox4{"Original file : ", "แฟ้มต้นฉบับ : "};
inline constexpr TextPair GroupBox5{"IPS file : ", "ตัว IPS ผลลัพธ์ : "};
inline constexpr TextPair BitBtn2{"Create patch", "ไปดีนะลูก"};
inline constexpr TextPair StatusLabel{"Status :", "สถานะ :"};
} // namespace captions

// "Ready" stands twice on purpose: it comes up twice as often as each other English entry.
inline constexpr std::array<const char*, 4> kEnglishReadyTexts{"Ready", "Ready", "ready", "I'm ready"};
inline constexpr std::array<const char*, 5> kThaiReadyTexts{"พร้อม", "พร้อมสิ", "พร้อมเสมอ",
                                                            "พร้อมอยู่แล้ว", "มาเลยดีกว่า"};

// What a command shows in status panel 1 while its engine runs, and after a success.
struct CommandTexts {
    TextPair process;
    TextPair done;
};

inline constexpr CommandTexts kApplyTexts{{"Patching process...", "กระทำการ IPS..."},
                                          {"Patching done.", "กระทำการ IPS เรียบร้อย"}};
inline constexpr CommandTexts kMakeTexts{{"Making process...", "สร้างตัว IPS..."},
                                         {"Making done.", "สร้างเสร็จเรียบร้อย"}};

// %1 is the settings file's full path.
inline constexpr TextPair kSettingsNotWritten{"Cannot write the settings file %1",
                                              "ไม่สามารถบันทึกแฟ้มการตั้งค่า %1"};
