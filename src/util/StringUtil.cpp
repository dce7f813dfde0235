/*
 * Replaces literal text and trims white space, treating an empty search and a null text as cases
 * of their own.
 */
#include "util/StringUtil.h"

QString StringUtil::searchAndReplace(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty()) {
        // QString::replace would also put it before the first and after the last character.
        QString out;
        // Exact final size: "abc" with "--" needs 3 + 2 * 2 = 7 characters, for "a--b--c".
        out.reserve(text.size() + qMax<qsizetype>(0, text.size() - 1) * replacement.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0)
                out += replacement;
            out += text[i];
        }
        return out;
    }
    QString out = text;
    return out.replace(search, replacement);
}

QString StringUtil::trimWhitespace(const QString &text)
{
    // The result is empty but not null.
    if (text.isNull())
        return QStringLiteral("");
    return text.trimmed();
}
