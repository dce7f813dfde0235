#pragma once
// Literal text replacement and white-space trimming.

#include <QString>

class StringUtil {
public:
    StringUtil() = delete;

    // Every occurrence of search, left to right without overlap, replaced; an empty search puts the
    // replacement between every two neighbouring characters.
    static QString searchAndReplace(const QString &text, const QString &search, const QString &replacement);
    // The text without leading and trailing white space; no text gives the empty text.
    static QString trimWhitespace(const QString &text);
};
