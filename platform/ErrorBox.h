#pragma once
// The modal error box of the lower layers (the printer link and the package check). The window
// points the hook at a real message box; tests point it at a recorder. Without a hook the text
// goes to standard error.

#include <functional>
#include <string>

namespace platform {

// Shows text in a modal box with the given caption and an error icon, and returns when the
// user has closed it. May be called from any thread.
using ErrorBoxHook = std::function<void(const std::u16string& text, const std::u16string& caption)>;

void setErrorBoxHook(ErrorBoxHook hook);
void showErrorBox(const std::u16string& text, const std::u16string& caption);

}  // namespace platform
