#include "textcodec/Entetes.h"

#include "textcodec/Encodages.h"

#include <QStringDecoder>

namespace textcodec {

namespace {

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

int ValeurBase64(char c)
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

struct MotCode {
    qsizetype debut = 0, fin = 0; // fin: just after "?="
    QByteArray charset;
    QByteArray octets;
};

// An encoded word starting at `i` ("=?"), or false.
bool LitMotCode(LecteurMotsCodes &lecteur, QByteArrayView v, qsizetype i, MotCode *mot)
{
    qsizetype q1 = -1;
    const qsizetype fin = lecteur.Fin(i, &q1);
    if (fin < 0)
        return false;
    const char codage = v[q1 + 1];
    QByteArrayView charset = v.sliced(i + 2, q1 - i - 2);
    const qsizetype debutTexte = q1 + 3;
    const qsizetype ferme = fin - 2;
    const QByteArrayView contenu = v.sliced(debutTexte, ferme - debutTexte);
    const qsizetype etoile = charset.indexOf('*');
    if (etoile >= 0)
        charset = charset.first(etoile);
    mot->debut = i;
    mot->fin = ferme + 2;
    mot->charset = charset.toByteArray().toLower();
    if (codage == 'B' || codage == 'b') {
        mot->octets = DecodeBase64(contenu);
    } else {
        QByteArray o;
        o.reserve(contenu.size());
        for (qsizetype k = 0; k < contenu.size(); ++k) {
            const char c = contenu[k];
            if (c == '_') {
                o.append(' ');
            } else if (c == '=' && k + 2 < contenu.size() && ValeurHexa(contenu[k + 1]) >= 0 &&
                       ValeurHexa(contenu[k + 2]) >= 0) {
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

qsizetype LecteurMotsCodes::Fin(qsizetype i, qsizetype *q1Sortie)
{
    const QByteArrayView v = m_v;
    if (i < 0 || i + 1 >= v.size() || v[i] != '=' || v[i + 1] != '?')
        return -1;
    const qsizetype q1 = Suivant(m_interro, i + 2, [v](qsizetype d) { return v.indexOf('?', d); });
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
    if (finLigne >= 0 && finLigne < ferme)
        return -1;
    if (q1Sortie)
        *q1Sortie = q1;
    return ferme + 2;
}

QByteArray DecodeQuotedPrintable(QByteArrayView corps)
{
    QByteArray res;
    res.reserve(corps.size());
    const qsizetype n = corps.size();
    qsizetype i = 0;
    while (i < n) {
        // One line: [i, finTexte) is its text, `fin` its LF (or the end).
        qsizetype fin = corps.indexOf('\n', i);
        if (fin < 0)
            fin = n;
        const bool crlf = fin < n && fin > i && corps[fin - 1] == '\r';
        qsizetype finTexte = crlf ? fin - 1 : fin;
        // Blanks at the end of a line were added in transport.
        while (finTexte > i && EstBlanc(corps[finTexte - 1]))
            --finTexte;
        bool coupureDouce = false;
        for (qsizetype k = i; k < finTexte; ++k) {
            const char c = corps[k];
            if (c != '=') {
                res.append(c);
                continue;
            }
            if (k + 1 == finTexte) {
                coupureDouce = true; // "=" at the line end joins the next line
                break;
            }
            if (k + 2 < finTexte) {
                const int a = ValeurHexa(corps[k + 1]);
                const int b = ValeurHexa(corps[k + 2]);
                if (a >= 0 && b >= 0) {
                    res.append(char(a * 16 + b));
                    k += 2;
                    continue;
                }
            }
            res.append(c);
        }
        if (fin < n && !coupureDouce)
            res.append(crlf ? QByteArrayView("\r\n") : QByteArrayView("\n"));
        i = fin + 1;
    }
    return res;
}

QByteArray DecodeBase64(QByteArrayView corps)
{
    QByteArray res;
    res.reserve(corps.size() * 3 / 4 + 3);
    quint32 acc = 0;
    int nb = 0;
    for (char c : corps) {
        if (c == '=')
            break;
        const int v = ValeurBase64(c);
        if (v < 0)
            continue;
        acc = (acc << 6) | quint32(v);
        if (++nb == 4) {
            res.append(char(acc >> 16));
            res.append(char(acc >> 8));
            res.append(char(acc));
            acc = 0;
            nb = 0;
        }
    }
    if (nb == 2) {
        res.append(char(acc >> 4));
    } else if (nb == 3) {
        res.append(char(acc >> 10));
        res.append(char(acc >> 2));
    }
    return res;
}

QByteArray DeplieEntete(QByteArrayView v)
{
    QByteArray res;
    res.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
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
        res.append(c);
    }
    return res;
}

QString DecodeMotsCodes(const QList<TextEncod> &encodFich, QByteArrayView valeurBrute)
{
    const QByteArray v = DeplieEntete(valeurBrute);
    QString res;
    QByteArray enAttente;        // bytes of adjacent words of one charset
    QByteArray charsetEnAttente; // their charset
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
        if (!LitMotCode(lecteur, v, i, &mot)) {
            i = v.indexOf("=?", i + 1);
            continue;
        }
        // Only white space between this word and the previous one: it goes.
        bool seulBlanc = finDernier == copie;
        for (qsizetype k = copie; seulBlanc && k < i; ++k)
            seulBlanc = EstBlanc(v[k]);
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
    vide();
    res.append(TexteBrut(QByteArrayView(v).sliced(copie)));
    return res;
}

} // namespace textcodec
