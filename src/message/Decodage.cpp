#include "message/Decodage.h"

#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "textcodec/Encodages.h"
#include "textcodec/Entetes.h"
#include "textcodec/Html.h"
#include "textcodec/TexteCi.h"
#include "util/Localisation.h"

#include <QStringDecoder>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

bool EstBlanc(char c)
{
    return c == ' ' || c == '\t';
}

// The character-code table's codes: quoted-printable codes begin with "=",
// named and numeric entities with "&". A text without either has none, and
// the table need not be walked.
QString Decoder(const ContexteDecodage &ctx, const QString &t, qint16 mode)
{
    const bool qp = mode != textcodec::ModeEntites && t.contains(QLatin1Char('='));
    const bool ent = mode != textcodec::ModeMime && t.contains(QLatin1Char('&'));
    return (qp || ent) ? textcodec::DecodeTexte(ctx.Codes, t, mode) : t;
}

// The HTML cleaning replaces tags only: a text without "<" has none.
QString Nettoyer(const QString &t, bool leger)
{
    return t.contains(QLatin1Char('<')) ? textcodec::NettoieHtml(t, false, leger) : t;
}

QString TexteLibre(const ContexteDecodage &ctx, QByteArrayView octets)
{
    if (octets.isEmpty())
        return QString();
    // No encoded word here: the header decoder only reads the bytes as text.
    return Decoder(ctx, textcodec::DecodeMotsCodes(ctx.EncodFich, octets), textcodec::ModeTout);
}

QString SansFinsLigne(QString t)
{
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// Bytes in the charset a part names (a charset the list does not name: the
// system's converter of that name, else ISO Latin 1); without a name, UTF-8
// when the bytes are valid UTF-8, else ISO Latin 1.
QString LireCharset(const ContexteDecodage &ctx, const QByteArray &octets, const QByteArray &charset)
{
    if (octets.isEmpty())
        return QString();
    if (charset.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString s = utf8(octets);
        if (!utf8.hasError())
            return s;
        return QString::fromLatin1(octets);
    }
    return textcodec::DecodeCharset(ctx.EncodFich, QString::fromLatin1(charset), octets);
}

// The next line after the one that starts at `pos` (the text's size at the end).
qsizetype LigneSuivante(const QByteArray &s, qsizetype pos)
{
    const qsizetype nl = s.indexOf('\n', pos);
    return nl < 0 ? s.size() : nl + 1;
}

bool LigneVide(const QByteArray &s, qsizetype debut)
{
    return debut >= s.size() || s.at(debut) == '\n' || (s.at(debut) == '\r' && debut + 1 < s.size() && s.at(debut + 1) == '\n');
}

bool CommencePar(const QByteArray &s, qsizetype pos, QByteArrayView motif)
{
    if (pos + motif.size() > s.size())
        return false;
    return qstrnicmp(s.constData() + pos, motif.data(), motif.size()) == 0;
}

// The header line that starts at `pos` is one of `nom` (letter case
// ignored, blanks allowed before the colon): the position of its colon, else -1.
qsizetype DeuxPointsDe(const QByteArray &s, qsizetype pos, QByteArrayView nom)
{
    if (pos >= s.size() || EstBlanc(s.at(pos)) || !CommencePar(s, pos, nom))
        return -1;
    qsizetype k = pos + nom.size();
    while (k < s.size() && EstBlanc(s.at(k)))
        ++k;
    return k < s.size() && s.at(k) == ':' ? k : -1;
}

// The value of the header line whose colon stands at `deuxPoints`, with its
// continuation lines, unfolded and trimmed.
QByteArray ValeurLigne(const QByteArray &s, qsizetype deuxPoints)
{
    qsizetype fin = LigneSuivante(s, deuxPoints);
    while (fin < s.size() && EstBlanc(s.at(fin)))
        fin = LigneSuivante(s, fin);
    return textcodec::DeplieEntete(QByteArrayView(s).sliced(deuxPoints + 1, fin - deuxPoints - 1)).trimmed();
}

QByteArray TypeDeValeur(QByteArray t)
{
    const qsizetype pv = t.indexOf(';');
    if (pv >= 0)
        t.truncate(pv);
    return t.trimmed().toLower();
}

QByteArray TypeDeBloc(const QByteArray &bloc)
{
    return TypeDeValeur(ValeurEntete(bloc, "Content-Type"));
}

QString GrouperParTrois(qint64 n)
{
    const bool negatif = n < 0;
    QString chiffres = QString::number(negatif ? -n : n);
    QString res;
    const qsizetype len = chiffres.size();
    for (qsizetype i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            res += QLatin1Char(' ');
        res += chiffres.at(i);
    }
    return negatif ? QLatin1Char('-') + res : res;
}

} // namespace

// ---------------------------------------------------------------------------

ContexteDecodage ContexteDecodage::Defaut()
{
    ContexteDecodage ctx;
    ctx.EncodFich = textcodec::EncodingList();
    // As at start-up: a missing table file is no table, and no box.
    const QString codes = Ressources::Z_ListeCodeUTF8();
    if (!codes.isEmpty())
        ctx.Codes = textcodec::ReadCodeTable(codes, [](const QString &t) { platform::Ui().PlainMessage(t); });
    ctx.MoisTexte = textcodec::MoisTexteDefaut();
    ctx.MoisNbreT = textcodec::MoisNbreTDefaut();
    textcodec::CreerTabDecHor(Ressources::Z_Tab_Dec_Hor(), ctx.Zones);
    ctx.ShortDateSep = textcodec::PremierNonChiffre(ctx.Locale.toString(QDate(2001, 2, 3), QLocale::ShortFormat));
    ctx.ShortTimeSep = textcodec::PremierNonChiffre(ctx.Locale.toString(QTime(4, 5, 6), QLocale::ShortFormat));
    return ctx;
}

ContexteDecodage ContexteDecodage::DepuisApp(const AppState &app)
{
    ContexteDecodage ctx = Defaut();
    if (!app.EncodFich.isEmpty())
        ctx.EncodFich = app.EncodFich;
    if (!app.Mime.isEmpty()) {
        textcodec::CodeTable t;
        t.Chtml = app.Chtml;
        t.Thtml = app.Thtml;
        t.Mime = app.Mime;
        t.Ascii = app.Ascii;
        ctx.Codes = t;
    }
    return ctx;
}

QDateTime ContexteDecodage::Date_fd(const QString &valeur) const
{
    return textcodec::Date_fd(valeur, MoisTexte, MoisNbreT, Zones);
}

QString ContexteDecodage::Date_ft(const QDateTime &date, bool longue, bool heure) const
{
    return textcodec::Date_ft(date, longue, heure, ShortDateSep, ShortTimeSep, Locale);
}

// ---------------------------------------------------------------------------

QString DecodeEntete(const ContexteDecodage &ctx, QByteArrayView brute)
{
    const QByteArray v = textcodec::DeplieEntete(brute);
    textcodec::LecteurMotsCodes mots(v);
    QString res;
    qsizetype copie = 0;
    qsizetype i = v.indexOf("=?");
    while (i >= 0) {
        qsizetype fin = mots.Fin(i);
        if (fin < 0) {
            i = v.indexOf("=?", i + 1);
            continue;
        }
        // A run of encoded words separated only by white space is decoded in
        // one piece: the blanks between them go, and a character split
        // across two words comes out whole.
        for (;;) {
            qsizetype j = fin;
            while (j < v.size() && EstBlanc(v.at(j)))
                ++j;
            const qsizetype suite = mots.Fin(j);
            if (suite < 0)
                break;
            fin = suite;
        }
        res += TexteLibre(ctx, QByteArrayView(v).sliced(copie, i - copie));
        res += textcodec::DecodeMotsCodes(ctx.EncodFich, QByteArrayView(v).sliced(i, fin - i));
        copie = fin;
        i = v.indexOf("=?", fin);
    }
    res += TexteLibre(ctx, QByteArrayView(v).sliced(copie));
    return SansFinsLigne(res);
}

QString CreerSujet(const ContexteDecodage &ctx, QByteArrayView sujetBrut)
{
    const QString s = DecodeEntete(ctx, sujetBrut);
    return s.isEmpty() ? Localisation::Txt_AucunObj() : s;
}

QString NettoieExped(const ContexteDecodage &ctx, QByteArrayView deBrut)
{
    return DecodeEntete(ctx, deBrut);
}

bool DrapBase64(QByteArrayView brute)
{
    // The markers, looked for with ASCII letter case ignored, in one pass
    // without a lower-case copy of the source.
    static constexpr QByteArrayView kHtml("content-type: text/html");
    static constexpr QByteArrayView kPlain("content-type: text/plain");
    static constexpr QByteArrayView kB64("content-transfer-encoding: base64");
    auto ici = [&brute](qsizetype i, QByteArrayView motif) {
        if (brute.size() - i < motif.size())
            return false;
        for (qsizetype k = 0; k < motif.size(); ++k) {
            const char c = brute[i + k];
            if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != motif[k])
                return false;
        }
        return true;
    };
    qsizetype h = -1, p = -1, b = -1, bApresP = -1; // first places; bApresP: first base64 at or after p
    const char *d = brute.data();
    const qsizetype n = brute.size();
    // Every marker has its colon at a fixed place (12 for the types, 25 for
    // the encoding): the colons, far fewer than the letters, are the
    // candidates. A marker before another has its colon before the other's
    // too when it is a type and the other the encoding, so a plain part's
    // type is known before any encoding line after it.
    constexpr qsizetype kDpType = 12, kDpB64 = 25;
    for (qsizetype c = 0; c < n; ++c) {
        const void *dp = std::memchr(d + c, ':', size_t(n - c));
        if (!dp)
            break;
        c = static_cast<const char *>(dp) - d;
        if (const qsizetype i = c - kDpType; i >= 0) {
            if (h < 0 && ici(i, kHtml))
                h = i;
            else if (p < 0 && ici(i, kPlain))
                p = i;
        }
        if (const qsizetype i = c - kDpB64; i >= 0 && ici(i, kB64)) {
            if (b < 0)
                b = i;
            if (p >= 0 && bApresP < 0)
                bApresP = i;
        }
        if (h >= 0 && p >= 0 && b >= 0 && bApresP >= 0)
            break;
    }
    // The HTML part is cut out as far as the plain part's type line: no
    // marker can straddle the cut, since none of them overlaps another.
    if (h >= 0 && (p < 0 || p < h))
        return b >= 0 && b < h;
    if (h >= 0 && h < p)
        return (b >= 0 && b < h) || bApresP >= 0;
    return b >= 0;
}

QByteArray ValeurEntete(const QByteArray &bloc, QByteArrayView nom)
{
    qsizetype pos = 0;
    while (pos < bloc.size()) {
        if (const qsizetype deuxPoints = DeuxPointsDe(bloc, pos, nom); deuxPoints >= 0)
            return ValeurLigne(bloc, deuxPoints);
        pos = LigneSuivante(bloc, pos);
    }
    return QByteArray();
}

QByteArray ParametreContentType(const QByteArray &bloc, QByteArrayView param)
{
    const QByteArray v = ValeurEntete(bloc, "Content-Type");
    const QByteArray bas = v.toLower();
    const QByteArray cle = param.toByteArray().toLower();
    qsizetype i = bas.indexOf(';');
    while (i >= 0) {
        qsizetype k = i + 1;
        while (k < v.size() && EstBlanc(v.at(k)))
            ++k;
        if (bas.mid(k, cle.size()) == cle) {
            qsizetype e = k + cle.size();
            while (e < v.size() && EstBlanc(v.at(e)))
                ++e;
            if (e < v.size() && v.at(e) == '=') {
                ++e;
                while (e < v.size() && EstBlanc(v.at(e)))
                    ++e;
                if (e < v.size() && v.at(e) == '"') {
                    const qsizetype q = v.indexOf('"', e + 1);
                    return v.mid(e + 1, q < 0 ? -1 : q - e - 1);
                }
                qsizetype f = e;
                while (f < v.size() && v.at(f) != ';' && !EstBlanc(v.at(f)))
                    ++f;
                return v.mid(e, f - e);
            }
        }
        i = bas.indexOf(';', k);
    }
    return QByteArray();
}

QByteArray EntetesPartie(const QByteArray &source, bool html)
{
    // The top-level block first: a single-part message is its own part.
    qsizetype finHaut = 0;
    while (finHaut < source.size() && !LigneVide(source, finHaut))
        finHaut = LigneSuivante(source, finHaut);
    const QByteArray haut = source.left(finHaut);
    const QByteArray typeHaut = TypeDeBloc(haut);
    if (!typeHaut.startsWith("multipart/") && !typeHaut.startsWith("message/")) {
        if (html ? typeHaut == "text/html" : (typeHaut.isEmpty() || typeHaut == "text/plain"))
            return haut;
        return QByteArray();
    }
    const QByteArrayView voulu = html ? QByteArrayView("text/html") : QByteArrayView("text/plain");
    // One pass over the lines. The block of a "Content-Type:" line runs from
    // the line after the last empty or boundary ("--…") line before it to
    // the next empty line; its type is that of its first Content-Type
    // header, and it is an attachment when its first Content-Disposition
    // header says so. Every "Content-Type:" line between two such lines has
    // the same block: it is looked at once.
    qsizetype debutBloc = finHaut;
    qsizetype premierType = -1; // colon of the first Content-Type header since debutBloc
    bool examine = false;       // the block of this stretch has been looked at
    qsizetype finBloc = -1;     // the next empty line, once looked for
    // The first Content-Disposition line at or after dispoDepuis and before
    // the next empty line (dispo, -1 when none), and where that search stopped.
    qsizetype dispoDepuis = -1, dispo = -1, dispoArret = -1;
    QByteArray valeurDispo;
    qsizetype valeurDispoDe = -1;
    qsizetype pos = finHaut;
    while (pos < source.size()) {
        const qsizetype suivante = LigneSuivante(source, pos);
        if (LigneVide(source, pos) || CommencePar(source, pos, "--")) {
            debutBloc = suivante;
            premierType = -1;
            examine = false;
            pos = suivante;
            continue;
        }
        if (premierType < 0)
            premierType = DeuxPointsDe(source, pos, "Content-Type");
        if (!examine && CommencePar(source, pos, "Content-Type:")) {
            examine = true;
            if (finBloc < pos) {
                finBloc = pos;
                while (finBloc < source.size() && !LigneVide(source, finBloc))
                    finBloc = LigneSuivante(source, finBloc);
            }
            if (TypeDeValeur(ValeurLigne(source, premierType)) == voulu) {
                // The first Content-Disposition header of the block.
                if (dispoDepuis < 0 || dispoDepuis > debutBloc || debutBloc > dispoArret) {
                    dispoDepuis = debutBloc;
                    dispo = -1;
                    qsizetype l = debutBloc;
                    for (; l < source.size() && !LigneVide(source, l); l = LigneSuivante(source, l)) {
                        if (DeuxPointsDe(source, l, "Content-Disposition") >= 0) {
                            dispo = l;
                            break;
                        }
                    }
                    dispoArret = l;
                }
                bool pieceJointe = false;
                if (dispo >= 0 && dispo < finBloc) {
                    if (valeurDispoDe != dispo) {
                        valeurDispo = ValeurLigne(source, DeuxPointsDe(source, dispo, "Content-Disposition"));
                        valeurDispoDe = dispo;
                    }
                    pieceJointe = valeurDispo.trimmed().toLower().startsWith("attachment");
                }
                if (!pieceJointe)
                    return source.mid(debutBloc, finBloc - debutBloc);
            }
        }
        pos = suivante;
    }
    return QByteArray();
}

CorpsDecode DecodeCorps(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                        bool base64Repli)
{
    CorpsDecode r;
    QByteArray cte = ValeurEntete(blocEntetes, "Content-Transfer-Encoding").toLower();
    if (blocEntetes.isEmpty() && base64Repli)
        cte = "base64";
    QByteArray octets;
    if (cte == "base64")
        octets = textcodec::DecodeBase64(corps);
    else if (cte == "quoted-printable")
        octets = textcodec::DecodeQuotedPrintable(corps);
    else
        octets = corps;
    r.encodage = cte;
    r.texte = NormaliseFinsLigne(LireCharset(ctx, octets, ParametreContentType(blocEntetes, "charset")));
    return r;
}

QString TexteHtml(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                  bool base64Repli)
{
    if (corps.isEmpty())
        return QString();
    const CorpsDecode d = DecodeCorps(ctx, corps, blocEntetes, base64Repli);
    const bool decode = d.encodage == "base64" || d.encodage == "quoted-printable";
    QString t = d.texte;
    if (!decode)
        t.remove(QStringLiteral("=") + kFinLigne); // soft line breaks of an undeclared encoding
    // A line end in HTML is white space; its line breaks come from its tags.
    t.replace(kFinLigne, QStringLiteral(" "));
    t = Nettoyer(t, false);
    return Decoder(ctx, t, decode ? textcodec::ModeEntites : textcodec::ModeTout);
}

QString TextePlain(const ContexteDecodage &ctx, const QByteArray &corps, const QByteArray &blocEntetes,
                   bool base64Repli)
{
    if (corps.isEmpty())
        return QString();
    const CorpsDecode d = DecodeCorps(ctx, corps, blocEntetes, base64Repli);
    QString t = d.texte;
    if (d.encodage == "base64")
        return Nettoyer(t, true);
    if (d.encodage != "quoted-printable")
        t.remove(QStringLiteral("=") + kFinLigne);
    t = Nettoyer(t, true);
    return Decoder(ctx, t,
                                  d.encodage == "quoted-printable" ? textcodec::ModeEntites : textcodec::ModeTout);
}

QString TexteTaille(const QByteArray &source, int nbLignChargees)
{
    // The line ends are counted only as far as the mark needs.
    const qint64 seuil = qint64(nbLignChargees) - 2;
    const char *d = source.constData();
    const qsizetype n = source.size();
    qint64 k = 0;
    for (qsizetype i = 0; i < n && k <= seuil; ++i) {
        const char c = d[i];
        if (c == '\n') {
            ++k;
        } else if (c == '\r') {
            ++k;
            if (i + 1 < n && d[i + 1] == '\n')
                ++i;
        }
    }
    QString s = GrouperParTrois(source.size());
    if (k > seuil)
        s.prepend(QLatin1Char('>'));
    return s;
}

QString DecodeNomFichier(const ContexteDecodage &ctx, const QByteArray &brut)
{
    // RFC 2231: charset ' language ' percent-encoded bytes.
    const qsizetype q1 = brut.indexOf('\'');
    const qsizetype q2 = q1 >= 0 ? brut.indexOf('\'', q1 + 1) : -1;
    if (q1 > 0 && q2 > q1 && !brut.contains("=?")) {
        const QByteArray charset = brut.left(q1);
        bool charsetOk = true;
        for (char c : charset)
            charsetOk = charsetOk && (QChar::isLetterOrNumber(uchar(c)) || c == '-' || c == '_' || c == '.' || c == ':');
        if (charsetOk)
            return LireCharset(ctx, QByteArray::fromPercentEncoding(brut.mid(q2 + 1)), charset);
    }
    return DecodeEntete(ctx, brut);
}

QString NormaliseFinsLigne(const QString &texte)
{
    const qsizetype n = texte.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(texte.utf16());
    // Nothing to change when every CR is followed by LF and every LF
    // preceded by CR: the text is returned as it is, shared.
    qsizetype ajouts = 0; // units the result has more than the text
    bool change = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\r') {
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
            else {
                ++ajouts;
                change = true;
            }
        } else if (p[i] == u'\n') {
            ++ajouts;
            change = true;
        }
    }
    if (!change)
        return texte;
    QString r(n + ajouts, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(r.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r') {
            *o++ = u'\r';
            *o++ = u'\n';
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *o++ = u'\r';
            *o++ = u'\n';
        } else {
            *o++ = c;
        }
    }
    return r;
}
