#pragma once

// Small helpers shared by the files of the runs engine (RunsMess*.cpp).

#include <QString>

namespace RunsInternes {

inline const QString kErreur = QStringLiteral("Error ! Please contact the authors.");
inline const QString kFinLigne = QStringLiteral("\r\n");

// The lines the purge asks for again before it deletes a message.
inline constexpr int kLignesControle = 20;

inline QString Num(qint64 n)
{
    return QString::number(n);
}

// The integer part of the number a field's text begins with (blanks first
// allowed, an optional sign); 0 for a text that begins with no number.
inline qint64 NombreDebut(const QString &texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte.at(i).isSpace())
        ++i;
    bool negatif = false;
    if (i < texte.size() && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
        negatif = texte.at(i) == u'-';
        ++i;
    }
    qint64 n = 0;
    while (i < texte.size() && texte.at(i) >= u'0' && texte.at(i) <= u'9') {
        if (n < 1000000000000LL)
            n = n * 10 + (texte.at(i).unicode() - u'0');
        ++i;
    }
    return negatif ? -n : n;
}

inline bool EgalCi(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace RunsInternes
