/*
 * Turns a text into pairs of alphabet characters and back: each UTF-8 byte, plus a key byte chosen
 * by its position, becomes the quotient and remainder of the sum by the alphabet's size. Encoder
 * and Decoder do the work. CoDec and CoDecOctets pick the alphabet and pass empty input through.
 * DecoderStrict also refuses any text that scrambling could not have produced. Positions tables,
 * built once per type, replace a search that ignores letter case for characters below 256.
 */
#include "prefs/CoDec.h"

#include "platform/UiServices.h"

#include <QStringDecoder>

#include <array>

namespace Fncts {

const QString kTarVex = QStringLiteral("Vr7kTqz");
const QString QuRavDixOna = QStringLiteral("p2XnQmL8wds");

namespace {

// Fixed once: a stored text can only be read back with the alphabet that wrote
// it. Printable ASCII, no blank, no quote or backslash, no two characters equal
// when letter case is ignored.
const QString kAlphabet1 = QStringLiteral("K|I3!J:WO)^N}1Z{M@D%V70.PBCR*[UE$_<X(FY?S8]/HTG52AQ>=-L94~&6+");
const QString kAlphabet2 = QStringLiteral("WVQEFZOHMJLYRSPTKCBDXINUGA");
const QString kAlphabet3 = QStringLiteral("0Q3PRMCJVWSX85ZAFN49BTH7D2EKY1G6");

// Every code from 0 to 255 once, in order, so a byte's position is its value plus one.
QString Alphabet0()
{
    QString a;
    a.reserve(256);
    for (int c = 0; c < 256; ++c)
        a.append(QChar(c));
    return a;
}

// Position (from 1) of each character code below 256 in an alphabet, found as
// a search that ignores letter case finds it; 0 when absent.
struct Positions {
    std::array<qint16, 256> pos{};
    explicit Positions(const QString &alphabet)
    {
        for (int c = 0; c < 256; ++c)
            pos[c] = qint16(alphabet.indexOf(QChar(c), 0, Qt::CaseInsensitive) + 1);
    }
};

const Positions &PositionsDe(qint16 TypeCrypt)
{
    // Each table is built on first use and kept. Any type other than 0 to 3 gets the table of an
    // empty alphabet, where every character reads as absent (position 0).
    static const Positions p0(Alphabet0());
    static const Positions p1(kAlphabet1);
    static const Positions p2(kAlphabet2);
    static const Positions p3(kAlphabet3);
    static const Positions vide{QString()};
    switch (TypeCrypt) {
    case 0: return p0;
    case 1: return p1;
    case 2: return p2;
    case 3: return p3;
    default: return vide;
    }
}

// Characters from 256 up lie beyond the table and are searched in the alphabet directly, with the
// same case rule.
qint16 PositionDe(const Positions &table, const QString &alphabet, QChar c)
{
    if (c.unicode() < 256)
        return table.pos[c.unicode()];
    return qint16(alphabet.indexOf(c, 0, Qt::CaseInsensitive) + 1);
}

QString Alphabet(qint16 TypeCrypt, bool signaler)
{
    switch (TypeCrypt) {
    case 0:
        if (signaler)
            platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nCoDec. TypeCrypt = 0 shouldn't be used !"));
        return Alphabet0();
    case 1: return kAlphabet1;
    case 2: return kAlphabet2;
    case 3: return kAlphabet3;
    default: return QString();
    }
}

// The key byte for byte j is clef[(j+1) % K], the index Decoder reaches through m. With a
// 26-character alphabet, byte 65 and key byte 10 give n = 75, written as alphabet[2] then
// alphabet[23]. Callers have already refused an empty key, so K is never 0 here.
QByteArray Encoder(const QByteArray &octets, const QByteArray &clef, const QString &alphabet, QString *texte)
{
    const int N = int(alphabet.size());
    const qsizetype K = clef.size();
    texte->reserve(octets.size() * 2);
    if (N == 0)
        return QByteArray();
    for (qsizetype j = 0; j < octets.size(); ++j) {
        const int b = quint8(octets[j]);
        const int k = quint8(clef[(j + 1) % K]);
        const int n = (b + k) & 0xFF;
        // Skips a sum whose quotient falls outside the alphabet, which can happen only when the
        // alphabet's size squared is under 256.
        if (n / N < N) {
            texte->append(alphabet[n / N]);
            texte->append(alphabet[n % N]);
        }
    }
    return texte->toUtf8();
}

// Unscrambles pair by pair. `valide` (when given) is cleared by anything that
// scrambling cannot have produced.
QByteArray Decoder(const QString &texte, const QByteArray &clef, const QString &alphabet, qint16 TypeCrypt,
                   bool *valide)
{
    const int N = int(alphabet.size());
    const qsizetype K = clef.size();
    const Positions &table = PositionsDe(TypeCrypt);
    QByteArray out;
    out.reserve(texte.size() / 2);
    if (valide && (texte.size() % 2 != 0 || N == 0))
        *valide = false;
    for (qsizetype j = 0; j < texte.size(); j += 2) {
        const int p1 = PositionDe(table, alphabet, texte[j]);
        // A lone last character still gives its byte, its missing partner
        // counting as a character not in the alphabet.
        const int p2 = j + 1 < texte.size() ? PositionDe(table, alphabet, texte[j + 1]) : 0;
        const qsizetype m = j / 2 + 1;
        const int k = quint8(clef[m % K]);
        // Reverses Encoder: positions 3 and 24 give 2*26 + 23 = 75, and 75 minus key byte 10 is
        // 65. A position of 0 makes brut wrong, but the byte is still written, masked to 0..255.
        const int brut = (p1 - 1) * N + (p2 - 1);
        if (valide && (p1 == 0 || p2 == 0 || brut > 255))
            *valide = false;
        int v = qint16(brut - k);
        // Undoes the wrap of & 0xFF in Encoder: byte 251 with key byte 10 was stored as 5, and 5 -
        // 10 + 256 gives 251.
        if (v < 0)
            v += 256;
        out.append(char(v & 0xFF));
    }
    return out;
}

} // namespace

QString AlphabetCoDec(qint16 TypeCrypt)
{
    return Alphabet(TypeCrypt, false);
}

QByteArray CoDecOctets(const QString &texte, const QString &clef, bool encode, qint16 TypeCrypt)
{
    const QByteArray octets = texte.toUtf8();
    const QByteArray clefOctets = clef.toUtf8();
    if (clefOctets.isEmpty() || octets.isEmpty())
        return octets;
    const QString alphabet = Alphabet(TypeCrypt, true);
    if (encode) {
        QString sortie;
        return Encoder(octets, clefOctets, alphabet, &sortie);
    }
    return Decoder(texte, clefOctets, alphabet, TypeCrypt, nullptr);
}

QString CoDec(const QString &texte, const QString &clef, bool encode, qint16 TypeCrypt)
{
    if (texte.isEmpty() || clef.isEmpty())
        return texte;
    if (encode) {
        const QString alphabet = Alphabet(TypeCrypt, true);
        QString sortie;
        Encoder(texte.toUtf8(), clef.toUtf8(), alphabet, &sortie);
        return sortie;
    }
    // fromUtf8 replaces invalid sequences instead of failing; DecoderStrict is the path that
    // refuses them.
    return QString::fromUtf8(CoDecOctets(texte, clef, false, TypeCrypt));
}

std::optional<QString> DecoderStrict(const QString &stocke, const QString &clef, qint16 TypeCrypt)
{
    if (stocke.isEmpty() || clef.isEmpty())
        return stocke;
    bool valide = true;
    const QByteArray octets = Decoder(stocke, clef.toUtf8(), Alphabet(TypeCrypt, false), TypeCrypt, &valide);
    if (!valide)
        return std::nullopt;
    // Stateless also reports a sequence cut short at the end as an error. ConvertInitialBom keeps
    // a leading byte-order mark in the text instead of dropping it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texte = utf8.decode(octets);
    if (utf8.hasError())
        return std::nullopt;
    return texte;
}

QString ClefCoDec(const QString &AppPassW)
{
    // An empty start-up password falls back to the built-in key.
    return AppPassW.isEmpty() ? QuRavDixOna : AppPassW;
}

} // namespace Fncts
