/*
 * Decodes raw MIME header values and bodies. It unfolds header lines, finds RFC 2047 encoded words
 * and decodes their Base64 or Q text, and decodes quoted-printable and Base64 bodies.
 * DecodeMotsCodes unfolds the value, then visits each "=?". LitMotCode validates the word through
 * LecteurMotsCodes::Fin and decodes its bytes. Bytes of adjacent words in one charset are gathered
 * and turned into text by DecodeCharset. Raw text between words is read as UTF-8, or as Latin 1
 * when it is not valid UTF-8. LecteurMotsCodes keeps its last forward searches so that a long
 * value is not rescanned from each "=?".
 */
#include "textcodec/Entetes.h"

#include "textcodec/Encodages.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace textcodec {

namespace {

// Callers check for -1 before using the value, so a non-hex digit never enters a byte.
int ValeurHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// constexpr so that DecodeBase64's lookup table can be built at compile time.
constexpr int ValeurBase64(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool EstBlanc(char c)
{
    return c == ' ' || c == '\t';
}

// Stateless UTF-8 checks the whole run; one invalid sequence makes the whole run Latin 1 instead.
QString TexteBrut(QByteArrayView octets)
{
    if (octets.isEmpty())
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8.decode(octets);
    if (!utf8.hasError())
        return texte;
    return QString::fromLatin1(octets);
}

// Positions are offsets in the unfolded value.
struct MotCode {
    qsizetype debut = 0, fin = 0; // fin: just after "?="
    QByteArray charset;
    QByteArray octets;
};

// An encoded word starting at `i` ("=?"), or false.
bool LitMotCode(LecteurMotsCodes &lecteur, QByteArrayView v, qsizetype i, MotCode *mot)
{
    // On success, Fin has already checked the whole word and sets q1 to the "?" after the charset,
    // so the slices below stay in range.
    qsizetype q1 = -1;
    const qsizetype fin = lecteur.Fin(i, &q1);
    if (fin < 0)
        return false;
    const char codage = v[q1 + 1];
    QByteArrayView charset = v.sliced(i + 2, q1 - i - 2);
    const qsizetype debutTexte = q1 + 3;
    const qsizetype ferme = fin - 2;
    const QByteArrayView contenu = v.sliced(debutTexte, ferme - debutTexte);
    // An RFC 2231 language after "*" is dropped.
    const qsizetype etoile = charset.indexOf('*');
    if (etoile >= 0)
        charset = charset.first(etoile);
    mot->debut = i;
    mot->fin = ferme + 2;
    // Lowercased so that DecodeMotsCodes's charset comparison ignores letter case.
    mot->charset = charset.toByteArray().toLower();
    if (codage == 'B' || codage == 'b') {
        mot->octets = DecodeBase64(contenu);
    } else {
        QByteArray o;
        o.reserve(contenu.size());
        for (qsizetype k = 0; k < contenu.size(); ++k) {
            const char c = contenu[k];
            // In Q encoding "_" stands for a space; an "=" not followed by two hex digits is kept
            // as written.
            if (c == '_') {
                o.append(' ');
            } else if (c == '=' && k + 2 < contenu.size() && ValeurHexa(contenu[k + 1]) >= 0 &&
                       ValeurHexa(contenu[k + 2]) >= 0) {
                // For example, "=3D" gives "=" and "=E9" gives byte 0xE9.
                o.append(char(ValeurHexa(contenu[k + 1]) * 16 + ValeurHexa(contenu[k + 2])));
                k += 2;
            } else {
                o.append(c);
            }
        }
        mot->octets = o;
    }
    return true;
}

} // namespace

// `p` holds a start and its result; a negative start means no search yet. Example: a search from
// 10 found 40; from 25 the 40 is reused, and from 41 the search runs again.
template <typename Cherche>
qsizetype LecteurMotsCodes::Suivant(Prochain &p, qsizetype depuis, Cherche cherche)
{
    // What the last search found is still the first one when this search
    // starts between its start and what it found; nothing found then means
    // nothing further either.
    if (p.depuis < 0 || depuis < p.depuis || (p.pos >= 0 && depuis > p.pos)) {
        p.depuis = depuis;
        p.pos = cherche(depuis);
    }
    return p.pos;
}

// Returns the offset just after "?=", or -1 when the text at `i` is not a complete encoded word.
qsizetype LecteurMotsCodes::Fin(qsizetype i, qsizetype *q1Sortie)
{
    const QByteArrayView v = m_v;
    if (i < 0 || i + 1 >= v.size() || v[i] != '=' || v[i + 1] != '?')
        return -1;
    const qsizetype q1 = Suivant(m_interro, i + 2, [v](qsizetype d) { return v.indexOf('?', d); });
    // Rejects an empty charset (q1 == i + 2) and an opening without a letter followed by "?".
    if (q1 < 0 || q1 == i + 2 || q1 + 2 >= v.size() || v[q1 + 2] != '?')
        return -1;
    const char codage = v[q1 + 1];
    if (codage != 'B' && codage != 'b' && codage != 'Q' && codage != 'q')
        return -1;
    // The charsets of two openings never overlap: the "?" of the next
    // opening ends this one's at the latest.
    for (qsizetype k = i + 2; k < q1; ++k) {
        const char c = v[k];
        if (EstBlanc(c) || c == '\r' || c == '\n' || c == '"' || c == '(' || c == ')')
            return -1;
    }
    const qsizetype ferme = Suivant(m_ferme, q1 + 3, [v](qsizetype d) { return v.indexOf("?=", d); });
    if (ferme < 0)
        return -1;
    const qsizetype finLigne = Suivant(m_finLigne, q1 + 3, [v](qsizetype d) {
        for (qsizetype k = d; k < v.size(); ++k) {
            if (v[k] == '\r' || v[k] == '\n')
                return k;
        }
        return qsizetype(-1);
    });
    // A line break before the closing "?=" means this is not one word.
    if (finLigne >= 0 && finLigne < ferme)
        return -1;
    if (q1Sortie)
        *q1Sortie = q1;
    return ferme + 2;
}

QByteArray DecodeQuotedPrintable(QByteArrayView corps)
{
    // The result is never longer than the input: written in place.
    QByteArray res(corps.size(), Qt::Uninitialized);
    char *o = res.data();
    const char *c = corps.data();
    const qsizetype n = corps.size();
    qsizetype i = 0;
    while (i < n) {
        // One line: [i, finTexte) is its text, `fin` its LF (or the end).
        const void *lf = std::memchr(c + i, '\n', size_t(n - i));
        const qsizetype fin = lf ? static_cast<const char *>(lf) - c : n;
        // Only a CR right before the LF counts as CRLF; a lone CR stays in the text.
        const bool crlf = fin < n && fin > i && c[fin - 1] == '\r';
        qsizetype finTexte = crlf ? fin - 1 : fin;
        // Blanks at the end of a line were added in transport.
        while (finTexte > i && EstBlanc(c[finTexte - 1]))
            --finTexte;
        bool coupureDouce = false;
        for (qsizetype k = i; k < finTexte; ++k) {
            const char ch = c[k];
            if (ch != '=') {
                *o++ = ch;
                continue;
            }
            if (k + 1 == finTexte) {
                coupureDouce = true; // "=" at the line end joins the next line
                break;
            }
            // For example, "=41" gives "A". An "=" with fewer than two hex digits after it is
            // copied as is.
            if (k + 2 < finTexte) {
                const int a = ValeurHexa(c[k + 1]);
                const int b = ValeurHexa(c[k + 2]);
                if (a >= 0 && b >= 0) {
                    *o++ = char(a * 16 + b);
                    k += 2;
                    continue;
                }
            }
            *o++ = ch;
        }
        // The line break is kept in its own form, CRLF or LF, unless a soft break joined the
        // lines. The last line without an LF gets none.
        if (fin < n && !coupureDouce) {
            if (crlf)
                *o++ = '\r';
            *o++ = '\n';
        }
        i = fin + 1;
    }
    res.truncate(o - res.constData());
    return res;
}

QByteArray DecodeBase64(QByteArrayView corps)
{
    // Maps every byte to its Base64 value, or to -1 for bytes outside the alphabet.
    static constexpr auto kValeurs = [] {
        std::array<signed char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = static_cast<signed char>(ValeurBase64(char(c)));
        return t;
    }();
    // Three bytes out per four in, plus three, bounds the output.
    QByteArray res(corps.size() * 3 / 4 + 3, Qt::Uninitialized);
    char *o = res.data();
    quint32 acc = 0;
    int nb = 0;
    for (char c : corps) {
        // Padding ends the data; anything after the first "=" is ignored.
        if (c == '=')
            break;
        const int v = kValeurs[uchar(c)];
        // Bytes outside the alphabet, such as line breaks, are skipped.
        if (v < 0)
            continue;
        acc = (acc << 6) | quint32(v);
        if (++nb == 4) {
            *o++ = char(acc >> 16);
            *o++ = char(acc >> 8);
            *o++ = char(acc);
            acc = 0;
            nb = 0;
        }
    }
    // A leftover group is flushed: "TWE" (nb 3) gives "Ma", two characters give one byte, and a
    // single leftover character gives nothing.
    if (nb == 2) {
        *o++ = char(acc >> 4);
    } else if (nb == 3) {
        *o++ = char(acc >> 10);
        *o++ = char(acc >> 2);
    }
    res.truncate(o - res.constData());
    return res;
}

// Joins a value's continuation lines. A line break followed by a blank is removed and the blank is
// kept, so "a\r\n b" gives "a b". A break not followed by a blank ends the value, so "a\r\nB"
// gives "a".
QByteArray DeplieEntete(QByteArrayView v)
{
    // Most values are on one line: nothing to unfold.
    const qsizetype cr = v.indexOf('\r'), lf = v.indexOf('\n');
    if (cr < 0 && lf < 0)
        return v.toByteArray();
    QByteArray res(v.size(), Qt::Uninitialized);
    char *o = res.data();
    // The first CR or LF; everything before it is copied in one block.
    const qsizetype premier = cr < 0 ? lf : lf < 0 ? cr : qMin(cr, lf);
    std::memcpy(o, v.data(), size_t(premier));
    o += premier;
    for (qsizetype i = premier; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\r' || c == '\n') {
            qsizetype j = i;
            if (c == '\r' && j + 1 < v.size() && v[j + 1] == '\n')
                ++j;
            if (j + 1 < v.size() && EstBlanc(v[j + 1])) {
                i = j;
                continue;
            }
            break;
        }
        *o++ = c;
    }
    res.truncate(o - res.constData());
    return res;
}

// Adjacent words of one charset separated only by blanks are decoded together. A multibyte
// character split across two words then decodes whole, and the blanks between them are dropped.
QString DecodeMotsCodes(const QList<TextEncod> &encodFich, QByteArrayView valeurBrute)
{
    const QByteArray v = DeplieEntete(valeurBrute);
    QString res;
    QByteArray enAttente;        // bytes of adjacent words of one charset
    QByteArray charsetEnAttente; // their charset
    // Decodes and appends the gathered bytes, then clears them; it does nothing when nothing is
    // pending.
    auto vide = [&]() {
        if (charsetEnAttente.isEmpty() && enAttente.isEmpty())
            return;
        res.append(DecodeCharset(encodFich, QString::fromLatin1(charsetEnAttente), enAttente));
        enAttente.clear();
        charsetEnAttente.clear();
    };

    qsizetype copie = 0;     // raw text copied up to here
    qsizetype finDernier = -1; // end of the last encoded word, -1 before the first
    LecteurMotsCodes lecteur(v);
    qsizetype i = v.indexOf("=?");
    while (i >= 0) {
        MotCode mot;
        // An "=?" that opens no valid word stays in the raw text; the search moves on by one byte.
        if (!LitMotCode(lecteur, v, i, &mot)) {
            i = v.indexOf("=?", i + 1);
            continue;
        }
        // Only white space between this word and the previous one: it goes.
        bool seulBlanc = finDernier == copie;
        // Before the first word, finDernier is -1, so the text before it is never taken as blanks
        // between words.
        for (qsizetype k = copie; seulBlanc && k < i; ++k)
            seulBlanc = EstBlanc(v[k]);
        // A new charset or real text in between ends the gathered run. Blanks between two words
        // are dropped even when their charsets differ.
        if (!seulBlanc || mot.charset != charsetEnAttente) {
            vide();
            if (!seulBlanc)
                res.append(TexteBrut(v.sliced(copie, i - copie)));
        }
        charsetEnAttente = mot.charset;
        enAttente.append(mot.octets);
        copie = mot.fin;
        finDernier = mot.fin;
        i = v.indexOf("=?", mot.fin);
    }
    // The last run is flushed, then the raw text after the last word is appended.
    vide();
    res.append(TexteBrut(QByteArrayView(v).sliced(copie)));
    return res;
}

} // namespace textcodec
