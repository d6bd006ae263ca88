// What describing a patch of an IPS-like layout shows of its records, as info lines.
#pragma once

#include "engine/ips/describe_ips.h"
#include "engine/ips/ips_format.h"
#include "engine/texts/language.h"
#include "engine/run/patch_info.h"
#include "engine/texts/text.h"

namespace ips {

enum class SummaryLabel {
    Records,
    DataRecords,
    RunLengthRecords,
    LowestOffset,
    HighestOffset,
    LengthAtLeast,
    Truncation,
    RecordAtEof, // "%u" stands for the offset, "%s" for the footer its field spells
    None,
    No,
    Misread, // "%s" stands for the footer
};

inline constexpr TextTable<SummaryLabel, 11> kSummaryTexts{{
    {SummaryLabel::Records, {"Records: ", "ระเบียนทั้งหมด: "}},
    {SummaryLabel::DataRecords, {"Data records: ", "ระเบียนข้อมูล: "}},
    {SummaryLabel::RunLengthRecords, {"Run-length records: ", "ระเบียนค่าซ้ำ: "}},
    {SummaryLabel::LowestOffset, {"Lowest offset written: ", "ตำแหน่งต่ำสุดที่เขียน: "}},
    {SummaryLabel::HighestOffset, {"Highest offset written: ", "ตำแหน่งสูงสุดที่เขียน: "}},
    {SummaryLabel::LengthAtLeast, {"Target length afterwards, at least: ", "ความยาวแฟ้มหลังแก้ อย่างน้อย: "}},
    {SummaryLabel::Truncation, {"Truncation length: ", "ความยาวที่ตัดแฟ้มเหลือ: "}},
    {SummaryLabel::RecordAtEof, {"Record at %u (offset reads %s): ", "ระเบียนที่ตำแหน่ง %u (ตำแหน่งอ่านได้ว่า %s): "}},
    {SummaryLabel::None, {"none", "ไม่มี"}},
    {SummaryLabel::No, {"no", "ไม่มี"}},
    {SummaryLabel::Misread,
     {"yes, readers that stop at %s misread this patch", "มี โปรแกรมที่หยุดอ่านที่ %s จะอ่านตัวแพตช์นี้ผิด"}},
}};
static_assert(OneRowPerCode(kSummaryTexts, SummaryLabel::Misread));

// One line a figure of summary, for a patch of layout.
InfoLines SummaryLines(const Layout& layout, const PatchSummary& summary, Language language);

// DescribeRecords, told as SummaryLines into lines: how the IPS-like formats without a name of
// their own for each figure describe their records.
ApplyResult DescribeRecordLines(const Layout& layout, PatchReader& reader, std::int64_t recordsLength,
                                Language language, InfoLines& lines,
                                const std::function<void(const Record&)>& eachRecord);

} // namespace ips
