// The size and checksums that name a file: CRC-32, MD5 and SHA-1 of the whole file and, when it
// has a copier header, of the file without it, as dump lists give the image itself. The file is
// read once, in pieces, whatever its size.
#pragma once

#include "engine/io/file_system.h"
#include "engine/run/progress_panel.h"
#include "engine/texts/text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hashes {

// Which checksums to compute: all three, or the CRC-32 alone, which patches quote.
enum class Sums { All, Crc32Only };

struct Checksums {
    std::uint32_t crc32 = 0;
    std::string md5;  // lower-case hexadecimal; empty when not asked for
    std::string sha1; // the same
};

struct FileHashes {
    std::int64_t size = 0;
    Checksums whole;
    // Of the bytes after the copier header, when the file has one (see HasCopierHeader).
    std::optional<Checksums> withoutHeader;
};

enum class HashFailure { Opening, Reading, Digesting };

inline constexpr TextTable<HashFailure, 3> kHashFailureTexts{{
    {HashFailure::Opening, {"File opening error", "ไม่สามารถเปิดแฟ้ม"}},
    {HashFailure::Reading, {"File reading error", "ไม่สามารถอ่านแฟ้ม"}},
    {HashFailure::Digesting, {"Checksum calculating error", "ไม่สามารถคำนวณค่าตรวจสอบ"}},
}};
static_assert(OneRowPerCode(kHashFailureTexts, HashFailure::Digesting));

using HashResult = std::optional<HashFailure>; // nothing on success

// Reads the file at path into hashes, showing the bytes read and the size as progress; every exit
// leaves the panel empty. Nothing on success, else what failed.
HashResult HashFile(fileio::FileSystem& files, const std::string& path, Sums sums, FileHashes& hashes,
                    ProgressPanel& progressPanel);

} // namespace hashes
