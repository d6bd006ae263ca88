#include "patch_records.h"

#include "language.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace patchrecords {
namespace {

// Indexed by Failure. The two English spellings of the structure message are each used where
// users have always seen them.
constexpr MessagePair kMessages[] = {
    {"Target file and IPS file not found", "ไม่พบทั้ง2แฟ้ม"},
    {"Target file not found", "ไม่พบแฟ้มที่จะถูกIPS"},
    {"IPS file not found", "ไม่พบตัว IPS"},
    {"IPS file opening error", "ไม่สามารถเปิดตัว IPS"},
    {"Target file opening error", "ไม่สามารถเปิดแฟ้มที่จะถูก IPS"},
    {"IPS file structure error", "โครงสร้างตัว IPS เสีย"},
    {"IPS header error", "ส่วนหัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structure error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS file structture error", "โครงสร้างตัว IPS เสีย"},
    {"IPS footer error", "ส่วนท้าย IPS เสีย"},
    {"Backup file creating error", "ไม่สามารถสร้างแฟ้มสำรอง"},
    {"Target file writing error", "ไม่สามารถเขียนแฟ้มที่จะถูก IPS"},
    {"IPS points beyond the end of target file", "ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม"},
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(Failure::OutOfRange) + 1);

} // namespace

std::string MessageOf(const Error& error, const std::string& languageName)
{
    std::string message = kMessages[static_cast<std::size_t>(error.failure)].In(languageName);
    if (error.failure == Failure::OutOfRange)
        message += " (" + std::to_string(error.offset) + "-" + std::to_string(error.effectiveLength) + ")";
    return message;
}

Outcome ReadHeader(PatchReader& reader)
{
    char header[ips::kHeaderSize] = {};
    if (reader.Read(reinterpret_cast<unsigned char*>(header), ips::kHeaderSize) != ips::kHeaderSize)
        return Error{Failure::HeaderShort};
    if (std::string_view(header, sizeof header) != ips::kHeader)
        return Error{Failure::HeaderWrong};
    return std::nullopt;
}

Outcome ReadRunTail(PatchReader& reader, std::uint32_t& runLength, unsigned char& value)
{
    if (!reader.ReadNumberField(ips::kRunLengthSize, runLength))
        return Error{Failure::RunLengthShort};
    if (reader.Read(&value, 1) != 1)
        return Error{Failure::RunValueShort};
    return std::nullopt;
}

std::optional<std::uint32_t> ReadTruncation(PatchReader& reader, std::int64_t position)
{
    unsigned char footer[ips::kTruncatingFooterSize];
    if (reader.Read(footer, ips::kTruncatingFooterSize) == ips::kTruncatingFooterSize
        && std::memcmp(footer, ips::kFooter.data(), ips::kFooterSize) == 0)
        return BigEndianAt(footer + ips::kFooterSize, ips::kTruncationLengthSize);
    reader.Rewind(position);
    return std::nullopt;
}

} // namespace patchrecords
