#include "engine/ebp/ebp_patch.h"

#include "engine/ebp/ebp_format.h"
#include "engine/ebp/ebp_texts.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace ebp {
namespace {

using Json = nlohmann::ordered_json;

// Where the "EOF" that ends the records stands, walking the records from just after the header;
// nothing when a record falls short of the patch's end first.
std::optional<std::int64_t> FooterPosition(PatchReader& reader, std::int64_t patchLength)
{
    std::int64_t position = kLayout.HeaderSize();
    while (position + kLayout.FooterSize() <= patchLength) {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        if (!reader.ReadNumberField(kLayout.offsetSize, offset))
            return std::nullopt;
        if (offset == kLayout.EofOffset())
            return position;
        if (!reader.ReadNumberField(ips::kSizeSize, size))
            return std::nullopt;
        const std::int64_t rest = size > 0 ? size : ips::kRunLengthSize + 1;
        if (reader.Skip(rest) != rest)
            return std::nullopt;
        position += kLayout.RecordHeaderSize() + rest;
    }
    return std::nullopt;
}

// An object, or nothing: a value of another kind or text that is not JSON.
std::optional<Json> ObjectOf(const std::string& text)
{
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

std::vector<MetadataField> FieldsOf(const Json& metadata)
{
    std::vector<MetadataField> fields;
    for (const auto& [key, value] : metadata.items())
        fields.push_back({key, value.is_string() ? value.get<std::string>() : value.dump()});
    return fields;
}

ApplyError Damaged(const Text& detail, std::int64_t position)
{
    return DetailedFailure(ApplyFailure::PatchDamaged, detail, position);
}

// The bytes from position to the patch's end, which the caller has bounded.
std::optional<std::string> ReadRest(PatchReader& reader, std::int64_t position, std::int64_t patchLength)
{
    std::string rest(static_cast<std::size_t>(patchLength - position), '\0');
    reader.Rewind(position);
    const auto size = static_cast<std::int64_t>(rest.size());
    if (reader.Read(reinterpret_cast<unsigned char*>(rest.data()), size) != size)
        return std::nullopt;
    return rest;
}

} // namespace

ApplyResult ReadParts(PatchReader& reader, std::int64_t patchLength, Parts& parts)
{
    parts = Parts{};
    parts.recordsLength = patchLength;
    const std::optional<std::int64_t> footer = FooterPosition(reader, patchLength);
    if (!footer)
        return std::nullopt;
    const std::int64_t afterFooter = *footer + kLayout.FooterSize();
    if (afterFooter == patchLength)
        return std::nullopt;
    if (patchLength - afterFooter > kMetadataLimit + kLayout.offsetSize)
        return DetailedFailure(ApplyFailure::PatchUnsupported, kMetadataTooLarge, afterFooter);
    const std::optional<std::string> rest = ReadRest(reader, afterFooter, patchLength);
    if (!rest)
        return FileFailure(ApplyFailure::PatchOpening, reader.FailedRead().value_or(fileio::SystemCause{}));
    std::optional<Json> metadata;
    if (rest->front() == kMetadataStart && (metadata = ObjectOf(*rest))) {
        parts.recordsLength = afterFooter;
    } else if (rest->size() >= static_cast<std::size_t>(kLayout.offsetSize)) {
        parts.recordsLength = afterFooter + kLayout.offsetSize;
        if (rest->size() > static_cast<std::size_t>(kLayout.offsetSize)) {
            metadata = ObjectOf(rest->substr(static_cast<std::size_t>(kLayout.offsetSize)));
            if (!metadata || (*rest)[static_cast<std::size_t>(kLayout.offsetSize)] != kMetadataStart)
                return Damaged(kMetadataNotJson, afterFooter);
        }
    } else {
        return Damaged(kMetadataNotJson, afterFooter);
    }
    if (!metadata)
        return std::nullopt;
    parts.hasMetadata = true;
    parts.metadata = FieldsOf(*metadata);
    return std::nullopt;
}

ApplyResult RecordsEnd(PatchReader& reader, std::int64_t patchLength, std::int64_t& recordsLength)
{
    Parts parts;
    if (ApplyResult failed = ReadParts(reader, patchLength, parts))
        return failed;
    recordsLength = parts.recordsLength;
    return std::nullopt;
}

bool ParseMetadata(const std::string& text, std::vector<MetadataField>& fields)
{
    const std::optional<Json> metadata = ObjectOf(text);
    if (!metadata)
        return false;
    fields = FieldsOf(*metadata);
    return true;
}

bool CompactMetadata(const std::string& text, std::string& compact)
{
    const std::optional<Json> metadata = ObjectOf(text);
    if (!metadata)
        return false;
    compact = metadata->dump();
    return true;
}

} // namespace ebp
