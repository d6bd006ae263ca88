#include "patch_info.h"

#include "language.h"

#include <optional>

namespace cli {
namespace {

constexpr MessagePair kRecords{"Records: ", "ระเบียนทั้งหมด: "};
constexpr MessagePair kDataRecords{"Data records: ", "ระเบียนข้อมูล: "};
constexpr MessagePair kRunLengthRecords{"Run-length records: ", "ระเบียนค่าซ้ำ: "};
constexpr MessagePair kLowestOffset{"Lowest offset written: ", "ตำแหน่งต่ำสุดที่เขียน: "};
constexpr MessagePair kHighestOffset{"Highest offset written: ", "ตำแหน่งสูงสุดที่เขียน: "};
constexpr MessagePair kLengthAtLeast{"Target length afterwards, at least: ", "ความยาวแฟ้มหลังแก้ อย่างน้อย: "};
constexpr MessagePair kTruncation{"Truncation length: ", "ความยาวที่ตัดแฟ้มเหลือ: "};
constexpr MessagePair kNone{"none", "ไม่มี"};
constexpr MessagePair kNo{"no", "ไม่มี"};
constexpr MessagePair kRecordAtEof{"Record at 4542278 (offset reads EOF): ",
                                   "ระเบียนที่ตำแหน่ง 4542278 (ตำแหน่งอ่านได้ว่า EOF): "};
constexpr MessagePair kMisread{"yes, readers that stop at EOF misread this patch",
                               "มี โปรแกรมที่หยุดอ่านที่ EOF จะอ่านตัว IPS นี้ผิด"};
constexpr MessagePair kData{" data ", " ข้อมูล "};
constexpr MessagePair kRun{" run ", " ค่าซ้ำ "};

std::string NumberOrNone(const std::optional<std::int64_t>& number, const std::string& language)
{
    return number ? std::to_string(*number) : kNone.In(language);
}

} // namespace

std::string SummaryText(const PatchSummary& summary, const std::string& language)
{
    const auto line = [&](const MessagePair& label, const std::string& value) {
        return label.In(language) + value + "\n";
    };
    std::optional<std::int64_t> truncation;
    if (summary.truncation)
        truncation = *summary.truncation;
    return line(kRecords, std::to_string(summary.dataRecords + summary.runLengthRecords))
        + line(kDataRecords, std::to_string(summary.dataRecords))
        + line(kRunLengthRecords, std::to_string(summary.runLengthRecords))
        + line(kLowestOffset, NumberOrNone(summary.lowestOffsetWritten, language))
        + line(kHighestOffset, NumberOrNone(summary.highestOffsetWritten, language))
        + line(kLengthAtLeast, std::to_string(summary.lengthAtLeast))
        + line(kTruncation, NumberOrNone(truncation, language))
        + line(kRecordAtEof, summary.recordAtEofOffset ? kMisread.In(language) : kNo.In(language));
}

std::string RecordLine(const patchrecords::Record& record, const std::string& language)
{
    if (record.size > 0)
        return std::to_string(record.offset) + kData.In(language) + std::to_string(record.size) + "\n";
    return std::to_string(record.offset) + kRun.In(language) + std::to_string(record.runLength) + " "
        + std::to_string(record.value) + "\n";
}

} // namespace cli
