#include "cli/file_info.h"

#include <cstdio>

namespace cli {
namespace {

std::string TextIn(FileText text, Language language)
{
    return std::string(TextOf(kFileTexts, text, language));
}

std::string HeaderLine(const hashes::FileHashes& hashes, Language language)
{
    return TextIn(FileText::CopierHeader, language)
        + TextIn(hashes.withoutHeader ? FileText::HeaderBytes : FileText::None, language) + "\n";
}

} // namespace

std::string Crc32Text(std::uint32_t crc32)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc32);
    return text;
}

std::string HashesText(const hashes::FileHashes& hashes, Language language)
{
    const auto line = [&](FileText label, const std::string& value) {
        return TextIn(label, language) + value + "\n";
    };
    std::string text = line(FileText::Size, std::to_string(hashes.size) + TextIn(FileText::Bytes, language))
        + line(FileText::Crc32, Crc32Text(hashes.whole.crc32)) + line(FileText::Md5, hashes.whole.md5)
        + line(FileText::Sha1, hashes.whole.sha1) + HeaderLine(hashes, language);
    if (const auto& image = hashes.withoutHeader)
        text += line(FileText::Crc32WithoutHeader, Crc32Text(image->crc32))
            + line(FileText::Md5WithoutHeader, image->md5) + line(FileText::Sha1WithoutHeader, image->sha1);
    return text;
}

std::string TargetText(const hashes::FileHashes& hashes, Language language)
{
    std::string text = TextIn(FileText::FileCrc32, language) + Crc32Text(hashes.whole.crc32) + "\n";
    if (hashes.withoutHeader)
        text += HeaderLine(hashes, language)
            + TextIn(FileText::Crc32WithoutHeader, language) + Crc32Text(hashes.withoutHeader->crc32) + "\n";
    return text;
}

std::string ExpectedText(const PatchDescription& patch, Language language)
{
    if (patch.format != PatchFormat::Bps && patch.format != PatchFormat::Ups)
        return "";
    std::string text = TextIn(FileText::PatchExpects, language) + Crc32Text(patch.checksummed.source.crc32);
    if (patch.format == PatchFormat::Ups)
        text += TextIn(FileText::OrInReverse, language) + Crc32Text(patch.checksummed.target.crc32)
            + TextIn(FileText::InReverse, language);
    return text + "\n";
}

} // namespace cli
