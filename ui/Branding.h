#pragma once
// The brand of a build is read off its product name: the first brand word it contains, each
// decision with its own list of words. Words match exactly, case included.

#include <QString>

namespace branding {

// The build's product name; empty for a build that lacks the constant.
QString productName();

// Language slot the program starts in: 0 English, 1 German, 2 Spanish, 3 French.
int defaultLanguageSlot(const QString& productName);
// Index of the caption logo in the window's IconImageList.
int logoIndex(const QString& productName);
// Key of the copyright notice in the string tables.
const char* copyrightKey(const QString& productName);

}  // namespace branding
