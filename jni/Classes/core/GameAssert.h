// Broken preconditions are shown to the developer in a message box and the
// game goes on; there are no exceptions in the game's code.
#pragma once

// Shows "Assert error" with "<file> function:<function> line:<line>".
void gameAssertFailed(const char* file, const char* function, int line);

#define GAME_ASSERT(cond)                                            \
    do {                                                             \
        if (!(cond)) gameAssertFailed(__FILE__, __func__, __LINE__); \
    } while (0)
#define GAME_ASSERT_FAIL() gameAssertFailed(__FILE__, __func__, __LINE__)
