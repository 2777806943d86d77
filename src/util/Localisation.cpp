#include "util/Localisation.h"

#include <QCoreApplication>

namespace Localisation {

namespace {

QString withoutMarker(QString text)
{
    if (text.startsWith(MarqueDefaut))
        text.remove(0, 1);
    return text;
}

} // namespace

QString Lookup(const QString &key, QStringView storedDefault, const QString &language)
{
    // Translations come from the translators installed in the application
    // (context "Localisation", source text = the key). A language other than
    // the user's own has no registered text, so it gets the default.
    if (language.isEmpty()) {
        const QByteArray source = key.toUtf8();
        const QString translated = QCoreApplication::translate("Localisation", source.constData());
        if (!translated.isEmpty() && translated != key)
            return withoutMarker(translated);
    }
    return withoutMarker(storedDefault.toString());
}

#define LOC_TEXTE(name, defaut)                                                                        \
    QString name(const QString &language)                                                              \
    {                                                                                                  \
        static const QString key = QStringLiteral("Localisation." #name);                              \
        return Lookup(key, QStringView(defaut), language);                                             \
    }
#include "util/LocalisationTextes.inc"
#undef LOC_TEXTE

const QList<Entree> &Catalogue()
{
    static const QList<Entree> entries = {
#define LOC_TEXTE(name, defaut) Entree{#name, QStringView(defaut), &name},
#include "util/LocalisationTextes.inc"
#undef LOC_TEXTE
    };
    return entries;
}

} // namespace Localisation
