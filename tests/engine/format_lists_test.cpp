// The lists the build writes of the patch formats, which the desktop, the shared MIME database,
// the software centre, bash and the Windows installer read, say what the table of formats says.
#include "engine/patch_format.h"
#include "engine/patch_rooms.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

const std::string kPackaging = TORVEX2_PACKAGING;

std::string Packaged(const std::string& name)
{
    return testsupport::ReadFile(kPackaging + "/" + name);
}

std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

bool Holds(const std::string& text, const std::string& piece)
{
    return Count(text, piece) > 0;
}

// First bytes as the shared MIME database reads a string value: letters and digits as they are,
// any other byte as \xHH.
std::string MagicValue(std::string_view magic)
{
    std::string value;
    for (const char c : magic) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            value += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            value += escaped;
        }
    }
    return value;
}

TEST(FormatLists, EveryFormatIsInEveryPackagingList)
{
    const std::string desktop = Packaged("torvex2.desktop");
    const std::string metainfo = Packaged("example.torvex2.Torvex2.metainfo.xml");
    const std::string mime = Packaged("torvex2-mime.xml");
    const std::string installer = Packaged("windows/formats.nsh");
    for (const PatchFormatRow& row : kPatchFormats) {
        const std::string type(row.mimeType);
        SCOPED_TRACE(std::string(row.name));
        // Once each, though two formats share the APS type.
        EXPECT_EQ(Count(desktop, type + ";"), 1u);
        EXPECT_EQ(Count(metainfo, "<mediatype>" + type + "</mediatype>"), 1u);
        EXPECT_EQ(Count(mime, "<mime-type type=\"" + type + "\">"), 1u);
        if (!row.magic.empty()) {
            EXPECT_TRUE(Holds(mime, "<match type=\"string\" value=\"" + MagicValue(row.magic) + "\""));
        }
        for (const std::string_view extension : row.extensions) {
            if (extension.empty())
                continue;
            EXPECT_EQ(Count(mime, "<glob pattern=\"*." + std::string(extension) + "\"/>"), 1u) << extension;
            EXPECT_TRUE(Holds(installer, "!insertmacro Associate " + std::string(extension) + " ")) << extension;
            EXPECT_TRUE(Holds(installer, "!insertmacro Dissociate " + std::string(extension) + " ")) << extension;
        }
    }
}

TEST(FormatLists, EveryFormatHasTheWaysInTheTableSays)
{
    for (const PatchFormatRow& row : kPatchFormats) {
        SCOPED_TRACE(std::string(row.name));
        const PatchRoom& room = RoomOf(row.format);
        EXPECT_NE(room.applyInPlace == nullptr, room.applyBeside == nullptr) << "applied one way";
        EXPECT_NE(room.describe, nullptr);
        EXPECT_EQ(room.make != nullptr, row.made);
        EXPECT_EQ(room.claims != nullptr, row.magic.empty()) << "told by its first bytes, or claimed";
    }
}

TEST(FormatLists, CompletionOffersTheFormatsThatAreMade)
{
    std::string made;
    for (const PatchFormatRow& row : kPatchFormats)
        if (row.made) {
            if (!made.empty())
                made += ' ';
            made.append(row.word);
        }
    EXPECT_TRUE(Holds(Packaged("completion/torvex2-cli"), "compgen -W '" + made + "'")) << made;
}

} // namespace
