/*
 * Holds the one current TextLocale; Set replaces it whole and raises a counter that callers
 * compare to notice the change.
 */
#include "platform/text/TextLocale.h"

namespace platform {
namespace {

TextLocale& Stored() {
    static TextLocale locale;
    return locale;
}
int g_generation = 0;

}  // namespace

const TextLocale& TextLocale::Current() { return Stored(); }

void TextLocale::Set(TextLocale locale) {
    Stored() = std::move(locale);
    ++g_generation;
}

int TextLocale::Generation() { return g_generation; }

}  // namespace platform
