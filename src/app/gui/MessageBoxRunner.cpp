/*
 * Holds one runner pointer for the whole process, null at first; install() replaces it without
 * deleting the old one.
 */
#include "app/MessageBoxRunner.h"

namespace {

MessageBoxRunner *&current()
{
    static MessageBoxRunner *runner = nullptr;
    return runner;
}

} // namespace

void MessageBoxRunner::install(MessageBoxRunner *runner)
{
    current() = runner;
}

MessageBoxRunner *MessageBoxRunner::installed()
{
    return current();
}
