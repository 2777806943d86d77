/*
 * Implements the keychain operations for a platform that has no keychain. The item functions
 * answer "#" and change nothing, and LireIntKey builds the keychain tool's command but only
 * reports an internal error. The rest parses that tool's printed output: ExtractResultClef finds
 * the creator code, or the password in its quoted form or in its hexadecimal and octal-escaped
 * forms. Conv_Hexa_Octal_to_UTF8 decodes those two forms through DecodeHexa and DecodeOctalEchappe
 * and compares the results.
 */
#include "prefs/Trousseau.h"

#include "platform/UiServices.h"

namespace Prefs {

namespace {

const QString kErreur = QStringLiteral("Error ! Please contact the authors.");

// The text from `debut` up to the next `marque` (without it); empty when the
// mark does not follow.
QString JusquA(const QString &texte, qsizetype debut, QStringView marque)
{
    // The mark is searched without regard to letter case, starting at `debut`; when the mark is
    // missing, the result is empty rather than the rest of the text.
    const qsizetype fin = texte.indexOf(marque, debut, Qt::CaseInsensitive);
    return fin < 0 ? QString() : texte.mid(debut, fin - debut);
}

// Gives -1 for any character that is not a hexadecimal digit, which is how DecodeHexa knows where
// to stop.
int ValHexa(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

int KeyChainCount()
{
    return 0;
}

QString NomClefTrousseau(const QString &utilisateur, const QString &serveur, quint16 port, bool avecPort)
{
    // For example, user "u", server "s" and port 110 give "Sordane u s 110" with `avecPort`, and
    // "Sordane u s" without it.
    QString nom = QStringLiteral("Sordane ") + utilisateur + u' ' + serveur;
    if (avecPort)
        nom += u' ' + QString::number(port);
    return nom;
}

QString LireAppKey(const QString &)
{
    // No keychain: nothing to find, erase or create.
    return QStringLiteral("#");
}

QString EffAppKey(const QString &)
{
    // No keychain: nothing to find, erase or create.
    return QStringLiteral("#");
}

QString CreerAppKey(const QString &, const QString &, bool)
{
    // No keychain: nothing to find, erase or create.
    return QStringLiteral("#");
}

QString CommandeIntKey(const QString &compte, const QString &protocole, const QString &serveur,
                       const QString &port, const QString &etiquette, const QString &commentaire,
                       const QString &createur, const QString &type, const QString &domaine,
                       const QString &genre, const QString &chemin, const QString &authentif)
{
    if (compte.isEmpty())
        return QString();
    QString cmd = QStringLiteral("/usr/bin/security find-internet-password -a '") + compte + u'\'';
    // Each option is added only when its value is not empty, so unused fields leave no empty flag;
    // the options always come in the same order.
    auto ajout = [&cmd](const QString &v, QStringView avant, QStringView apres = {}) {
        if (!v.isEmpty())
            cmd += avant.toString() + v + apres.toString();
    };
    // The protocol and the server are lowercased before they are added; the other values go in as
    // given.
    ajout(protocole.toLower(), u" -r ");
    ajout(serveur.toLower(), u" -s '", u"'");
    ajout(port, u" -P ");
    ajout(etiquette, u" -l '", u"'");
    ajout(commentaire, u" -j '", u"'");
    ajout(createur, u" -c ");
    ajout(type, u" -C ");
    ajout(domaine, u" -d '", u"'");
    ajout(genre, u" -D '", u"'");
    ajout(chemin, u" -p '", u"'");
    ajout(authentif, u" -t '", u"'");
    cmd += QStringLiteral(" -g 2>&1 login.keychain");
    return cmd;
}

QString LireIntKey(const QString &compte, const QString &protocole, const QString &serveur, const QString &port,
                   const QString &etiquette, const QString &commentaire, const QString &createur,
                   const QString &type, const QString &domaine, const QString &genre, const QString &chemin,
                   const QString &authentif)
{
    // An empty account returns "#" before any command is built, so no error box appears.
    if (compte.isEmpty())
        return QStringLiteral("#");
    // Built for the record; there is no keychain tool to run it.
    CommandeIntKey(compte, protocole, serveur, port, etiquette, commentaire, createur, type, domaine, genre, chemin,
                   authentif);
    platform::Ui().PlainMessage(kErreur + QStringLiteral("\nLireIntKey doesn't work with Window !"));
    return QStringLiteral("#");
}

QString ExtractResultClef(const QString &sortie, bool modePasse)
{
    if (!modePasse) {
        // Creator mode: after "crtr" comes the first `="`, and the value runs to the next double
        // quote; for example `"crtr"<uint32>="abcd"` gives "abcd".
        const qsizetype crtr = sortie.indexOf(u"crtr", 0, Qt::CaseInsensitive);
        if (crtr < 0)
            return QString();
        const qsizetype egal = sortie.indexOf(u"=\"", crtr + 4, Qt::CaseInsensitive);
        return egal < 0 ? QString() : JusquA(sortie, egal + 2, u"\"");
    }
    // The quoted form comes first: 11 is the length of `password: "`, so the value starts just
    // after that quote.
    const qsizetype guillemet = sortie.indexOf(u"password: \"", 0, Qt::CaseInsensitive);
    if (guillemet >= 0)
        return JusquA(sortie, guillemet + 11, u"\"");
    const qsizetype p = sortie.indexOf(u"password: ", 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    // 10 skips `password: `; the digits after "0x" run to the next double blank, and the escaped
    // text runs from `  "` to the next quote.
    const qsizetype apres = p + 10;
    QString hexa, echappe;
    const qsizetype ox = sortie.indexOf(u"0x", apres, Qt::CaseInsensitive);
    if (ox >= 0) {
        hexa = JusquA(sortie, ox + 2, u"  ");
        const qsizetype e = sortie.indexOf(u"  \"", apres, Qt::CaseInsensitive);
        if (e >= 0)
            echappe = JusquA(sortie, e + 3, u"\"");
        // The escaped text is cut at its first "\000", so whatever the tool prints after a zero
        // byte is dropped.
        const qsizetype nul = echappe.indexOf(u"\\000");
        if (nul >= 0)
            echappe.truncate(nul);
    }
    return Conv_Hexa_Octal_to_UTF8(hexa, echappe);
}

QString DecodeHexa(const QString &hexa)
{
    QByteArray octets;
    // Digits are read in pairs, and the first pair holding a non-digit ends the decoding; an odd
    // last digit is ignored. For example, "4142" gives the bytes 0x41 and 0x42, that is "AB".
    for (qsizetype i = 0; i + 1 < hexa.size(); i += 2) {
        const int h = ValHexa(hexa[i]);
        const int l = ValHexa(hexa[i + 1]);
        if (h < 0 || l < 0)
            break;
        octets.append(char(h * 16 + l));
    }
    return QString::fromUtf8(octets);
}

QString DecodeOctalEchappe(const QString &echappe)
{
    QByteArray octets;
    const auto octal = [](QChar c) { return c >= u'0' && c <= u'7'; };
    qsizetype texte = 0; // start of the plain text not yet taken
    for (qsizetype i = 0; i + 3 < echappe.size(); ++i) {
        // Only a backslash followed by exactly three octal digits counts as a byte; any other
        // backslash stays as text. For example, "a\101b" gives 'a', byte 65 ('A') and 'b'.
        if (echappe[i] == u'\\' && octal(echappe[i + 1]) && octal(echappe[i + 2]) && octal(echappe[i + 3])) {
            octets.append(QStringView(echappe).mid(texte, i - texte).toUtf8());
            const int v = (echappe[i + 1].unicode() - u'0') * 64 + (echappe[i + 2].unicode() - u'0') * 8
                          + (echappe[i + 3].unicode() - u'0');
            // "\777" would be 511, so only its low 8 bits are kept.
            octets.append(char(v & 0xFF));
            i += 3;
            texte = i + 1;
        }
    }
    octets.append(QStringView(echappe).mid(texte).toUtf8());
    return QString::fromUtf8(octets);
}

QString Conv_Hexa_Octal_to_UTF8(const QString &hexa, const QString &echappe)
{
    const QString deHexa = hexa.isEmpty() ? QString() : DecodeHexa(hexa);
    const QString dEchappe = echappe.isEmpty() ? QString() : DecodeOctalEchappe(echappe);
    // An empty escaped result falls back to the hexadecimal one; when both are present, the
    // escaped one wins.
    if (dEchappe.isEmpty())
        return deHexa;
    // Passwords compare exactly.
    if (deHexa.isEmpty() || deHexa == dEchappe)
        return dEchappe;
    platform::Ui().PlainMessage(kErreur + QStringLiteral("\nConv_Hexa_Octal_to_UTF8 doesn't have the same result :\n'")
                                + deHexa + QStringLiteral("'\n'") + dEchappe + u'\'');
    return dEchappe;
}

} // namespace Prefs
