#include "app/window_texts.h"

namespace app {
namespace {

// The file's name follows each of these.
constexpr Text kSettingsNotWritten{"Cannot write the settings file ", "ไม่สามารถบันทึกแฟ้มการตั้งค่า "};

} // namespace

std::string SettingsNotWrittenText(Language language, std::string_view fileName)
{
    std::string text(kSettingsNotWritten.In(language));
    text += fileName;
    return text;
}

} // namespace app
