#include "engine/apply_texts.h"

std::string MessageOf(const ApplyError& error, Language language)
{
    std::string message(TextOf(kApplyFailureTexts, error.failure, language));
    if (error.failure == ApplyFailure::OutOfRange)
        message += " (" + std::to_string(error.offset) + "-" + std::to_string(error.effectiveLength) + ")";
    return message;
}
