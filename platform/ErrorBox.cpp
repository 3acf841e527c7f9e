/*
 * Keeps one process-wide error-box hook under a mutex and shows text through it, or on standard
 * error in UTF-8 when none is set.
 */
#include "platform/ErrorBox.h"

#include <cstdio>
#include <mutex>

#include "platform/Text.h"

namespace platform {

namespace {
std::mutex hookMutex;
ErrorBoxHook currentHook;
}  // namespace

void setErrorBoxHook(ErrorBoxHook hook)
{
    std::lock_guard lock(hookMutex);
    currentHook = std::move(hook);
}

void showErrorBox(const std::u16string& text, const std::u16string& caption)
{
    ErrorBoxHook hook;
    {
        std::lock_guard lock(hookMutex);
        // Copied under the lock and called outside it, since the hook blocks until the user closes
        // the box.
        hook = currentHook;
    }
    if (hook) {
        hook(text, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
}

}  // namespace platform
