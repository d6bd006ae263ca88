// Loads arbitrary bytes as the settings file the way the window does at start-up, checks the
// defaults where values are missing or unusable, writes what was read back the way the window
// does at its end, and checks that the next start reads the same settings.
#include "tests/fuzz/fuzz_check.h"
#include "app/ini_file.h"
#include "app/settings.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzzcheck::Check;

const std::string kOptions = "Options";
const std::string kMakeBackup = "make backup";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A missing key, or a value with no digit in it, gives the default; a plain decimal integer
// gives whether it is non-zero. Values in between (signs, white space) are the reader's call.
void CheckBoolReading(const app::IniFile& ini)
{
    const bool missing = ini.ReadString(kOptions, kMakeBackup, "a") == "a" && ini.ReadString(kOptions, kMakeBackup, "b") == "b";
    const std::string value = ini.ReadString(kOptions, kMakeBackup, std::string());
    const bool whenFalse = ini.ReadBool(kOptions, kMakeBackup, false);
    const bool whenTrue = ini.ReadBool(kOptions, kMakeBackup, true);
    const bool anyDigit = std::ranges::any_of(value, IsDigit);
    const bool plainInteger = !value.empty() && value.size() <= 9 && std::ranges::all_of(value, IsDigit);
    const bool nonZeroDigit = std::ranges::any_of(value, [](char c) { return c >= '1' && c <= '9'; });
    if (missing || !anyDigit)
        Check(!whenFalse && whenTrue, "a missing or non-integer value gives the default");
    else if (plainInteger)
        Check(whenFalse == whenTrue && whenTrue == nonZeroDigit, "an integer reads as whether it is non-zero");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const testsupport::TempDir folder;
    const std::string path = folder.Path("torvex2.ini");
    testsupport::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

    CheckBoolReading(app::IniFile(fileio::PlatformFileSystem(), path));
    const app::Settings loaded = app::LoadSettings(fileio::PlatformFileSystem(), path);
    Check(app::SaveSettings(fileio::PlatformFileSystem(), path, loaded), "the settings file can be written back");
    Check(app::LoadSettings(fileio::PlatformFileSystem(), path) == loaded, "the next start reads the settings that were written");
    return 0;
}
