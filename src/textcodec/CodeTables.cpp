/*
 * Reads the tab-separated character-code table into four parallel columns, builds a lookup from
 * them and decodes text with it. ReadCodeTable skips five header lines, turns "chr(n)" cells into
 * character n, checks the first eight rows and appends copies of rows 0 to 2. Index builds an
 * IndexCodes once, through Construit. Each row from 3 onward gets a rank, and its folded mime code
 * and both entity columns are mapped to that rank. DecodeTexte uses this lookup to replace codes,
 * scanning once from left to right.
 */
#include "textcodec/CodeTables.h"

#include "textcodec/TexteCi.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace textcodec {

struct IndexCodes {
    // Code -> rank in the decoding walk; the character of each rank.
    QHash<QString, int> mime;    // codes in lower case
    QHash<QString, int> entites; // named entities and numeric references, exact
    // The code lengths are sorted in ascending order, so DecodeTexte can stop at the first length
    // that runs past the end of the text.
    QList<int> longueursMime, longueursEntites;
    QList<QString> caracteres;
    QString premiersMime, premiersEntites; // first characters of the codes (lower case for mime)
    // This lets a candidate length be rejected quickly when the text's character at that length's
    // end cannot end any code of that length.
    QHash<int, QString> derniersEntites;   // last characters of the entity codes, by length
};

namespace {

void Ajoute(QHash<QString, int> &carte, QList<int> &longueurs, QString &premiers, const QString &code, int rang,
            QHash<int, QString> *derniers = nullptr)
{
    // For a duplicate, the first rank inserted is kept; because the walk ascends, that is the
    // earlier row.
    if (code.isEmpty() || carte.contains(code))
        return;
    carte.insert(code, rang);
    // operator[] creates the entry for a new length on first use.
    if (derniers && !(*derniers)[int(code.size())].contains(code.back()))
        (*derniers)[int(code.size())].append(code.back());
    if (!longueurs.contains(int(code.size())))
        longueurs.append(int(code.size()));
    if (!premiers.contains(code[0]))
        premiers.append(code[0]);
}

std::shared_ptr<const IndexCodes> Construit(const CodeTable &t)
{
    auto index = std::make_shared<IndexCodes>();
    // Using the shortest column means a row missing from any column is never read.
    const qsizetype n = std::min({t.Chtml.size(), t.Thtml.size(), t.Mime.size(), t.Ascii.size()});
    // The decoding walk: row 3 to the last row (the copies of rows 0 to 2,
    // when the first rows were right, are the last three).
    int rang = 0;
    // The rank is r - 3: row 3 has rank 0, and caracteres[rank] is Ascii[r].
    for (qsizetype r = 3; r < n; ++r, ++rang) {
        index->caracteres.append(t.Ascii[r]);
        // Mime codes are stored folded, so they match the keys DecodeTexte builds by folding each
        // text character.
        Ajoute(index->mime, index->longueursMime, index->premiersMime, PlieTexte(t.Mime[r]), rang);
        Ajoute(index->entites, index->longueursEntites, index->premiersEntites, t.Thtml[r], rang,
               &index->derniersEntites);
        Ajoute(index->entites, index->longueursEntites, index->premiersEntites, t.Chtml[r], rang,
               &index->derniersEntites);
    }
    std::sort(index->longueursMime.begin(), index->longueursMime.end());
    std::sort(index->longueursEntites.begin(), index->longueursEntites.end());
    return index;
}

} // namespace

std::shared_ptr<const IndexCodes> CodeTable::Index() const
{
    // The index is built lazily and cached until Oublie resets it.
    if (!m_index)
        m_index = Construit(*this);
    return m_index;
}

CodeTable ReadCodeTable(const QString &text, const std::function<void(const QString &)> &internalError)
{
    static const QString k_entete = QStringLiteral("Error ! Please contact the authors.\n");
    CodeTable t;
    QString uniforme = text;
    // All line ends become '\n' before splitting, so CRLF, CR and LF files all read the same.
    uniforme.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    uniforme.replace(u'\r', u'\n');
    const QStringList lignes = uniforme.split(u'\n');
    int erreurs = 0;
    for (qsizetype j = 5; j < lignes.size(); ++j) {
        const QString &ligne = lignes[j];
        const QStringList champs = ligne.split(u'\t');
        // A line with fewer than four fields is skipped; an empty line is skipped with no report.
        // Bad rows and bad mime codes share one count of three reports.
        if (champs.size() < 4) {
            if (erreurs < 3 && !ligne.isEmpty()) {
                internalError(k_entete + QStringLiteral("CreerTabCodes, should have at least 3 columns :\n'") + ligne +
                              u'\'');
                ++erreurs;
            }
            continue;
        }
        t.Chtml.append(champs[0]);
        t.Thtml.append(champs[1]);
        const QString &code = champs[2];
        // An empty mime code, or one of 3 or 6 characters, is accepted; the row is kept even when
        // it is reported.
        if (erreurs < 3 && !code.isEmpty() && code.size() != 3 && code.size() != 6) {
            internalError(k_entete + QStringLiteral("Should have 3 characters in code Mime.\nMime(") +
                          QString::number(j) + QStringLiteral(") = '") + code + QStringLiteral("' (") +
                          QString::number(code.size()) + QStringLiteral(" car) ") + champs[0] + u' ' + champs[1]);
            ++erreurs;
        }
        t.Mime.append(code);
        const QString &car = champs[3];
        // For "chr(233)", mid(4, 8 - 5) gives "233", which becomes U+00E9. For "chr()", toUInt
        // fails and the cell text is kept as it is.
        if (car.size() >= 5 && car.startsWith(QStringLiteral("chr("), Qt::CaseInsensitive)) {
            bool ok = false;
            const uint n = car.mid(4, car.size() - 5).toUInt(&ok);
            // A number beyond the Unicode range keeps the cell's text as written.
            if (ok && n <= 0x10FFFF) {
                const char32_t c = char32_t(n);
                t.Ascii.append(QString::fromUcs4(&c, 1));
            } else {
                t.Ascii.append(car);
            }
        } else {
            t.Ascii.append(car);
        }
    }

    static const QStringList k_premiers = {QStringLiteral("="), QStringLiteral("&"), QStringLiteral(";"),
                                           QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\r"),
                                           QString(QChar(27)), QStringLiteral("\"")};
    // The first eight Ascii cells must be exactly these characters, in this order.
    bool bon = t.Ascii.size() >= 8;
    for (int i = 0; bon && i < 8; ++i)
        bon = t.Ascii[i] == k_premiers[i];
    // The walk starts at row 3, so rows 0 to 2 take part in decoding only through these copies,
    // which rank last. When the check fails, no copies are made.
    if (bon) {
        for (int i = 0; i < 3; ++i) {
            t.Chtml.append(t.Chtml[i]);
            t.Thtml.append(t.Thtml[i]);
            t.Mime.append(t.Mime[i]);
            t.Ascii.append(t.Ascii[i]);
        }
    } else {
        internalError(k_entete + QStringLiteral("CreerTabCodes, problem with 8 firsts rows, mut be :\n") +
                      QStringLiteral("= & ; tab LineFeed CarriageReturn Esc \""));
    }
    return t;
}

QString DecodeTexte(const CodeTable &table, const QString &text, qint16 mode)
{
    const bool avecMime = mode == ModeMime || mode == ModeTout;
    const bool avecEntites = mode == ModeEntites || mode == ModeTout;
    // An empty text, or a mode other than 0, 1 or 5 (for example 2), gives the text back
    // unchanged.
    if (text.isEmpty() || (!avecMime && !avecEntites))
        return text;
    const std::shared_ptr<const IndexCodes> idx = table.Index();
    if (idx->caracteres.isEmpty())
        return text;

    QString res;
    res.reserve(text.size());
    const qsizetype n = text.size();
    // `copie` marks the start of the text not yet copied into res.
    qsizetype copie = 0;
    // `cle` is reused for each lookup so it is not reallocated every time.
    QString cle;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        int meilleur = -1;
        qsizetype longueur = 0;
        // The first character, folded, filters out positions where no mime code can start.
        if (avecMime && idx->premiersMime.contains(QChar(PlieAscii(c.unicode())))) {
            for (int l : idx->longueursMime) {
                if (i + l > n)
                    break;
                cle.resize(l);
                for (int k = 0; k < l; ++k)
                    cle[k] = QChar(PlieAscii(text[i + k].unicode()));
                const auto it = idx->mime.constFind(cle);
                // The lowest rank wins over all lengths and both kinds of code, not the longest
                // match.
                if (it != idx->mime.constEnd() && (meilleur < 0 || *it < meilleur)) {
                    meilleur = *it;
                    longueur = l;
                }
            }
        }
        if (avecEntites && idx->premiersEntites.contains(c)) {
            for (int l : idx->longueursEntites) {
                if (i + l > n)
                    break;
                // A length is skipped when the text's last character at that length cannot end an
                // entity of that length.
                if (!idx->derniersEntites.value(l).contains(text[i + l - 1]))
                    continue;
                cle.resize(l);
                for (int k = 0; k < l; ++k)
                    cle[k] = text[i + k];
                const auto it = idx->entites.constFind(cle);
                if (it != idx->entites.constEnd() && (meilleur < 0 || *it < meilleur)) {
                    meilleur = *it;
                    longueur = l;
                }
            }
        }
        // Where nothing matches, the character stays in the pending span and is copied later.
        if (meilleur < 0) {
            ++i;
            continue;
        }
        res.append(QStringView(text).mid(copie, i - copie));
        res.append(idx->caracteres[meilleur]);
        // Scanning resumes after the code, so the inserted character is never rescanned as part of
        // a new code.
        i += longueur;
        copie = i;
    }
    // When nothing was replaced, the original text is returned and res is discarded.
    if (copie == 0)
        return text;
    res.append(QStringView(text).mid(copie));
    return res;
}

} // namespace textcodec
