/*
 * Packs the place of a broken check into one text line for a message box.
 */
#include "core/GameAssert.h"
#include <cstdio>
#include "eng/Log.h"

void gameAssertFailed(const char* file, const char* function, int line) {
    char text[1024];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", file ? file : "", function ? function : "", line);
    eng::messageBox(text, "Assert error");
}
