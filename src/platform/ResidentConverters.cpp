#include "platform/ResidentConverters.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <iconv.h>

namespace platform {

namespace {

constexpr int kMaxNoms = 64;
constexpr qsizetype kMaxLus = 64 * 1024;

struct Gardes {
    QSet<QByteArray> noms;
    QList<iconv_t> ouverts; // never closed: their modules stay loaded
};

// Never destroyed: the converters are still held, not lost, when the program
// ends.
Gardes &LesGardes()
{
    static Gardes *const g = new Gardes;
    return *g;
}

bool CarCharset(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.' || c == ':';
}

void Garder(QByteArray nom)
{
    if (nom.isEmpty() || nom.size() > 40)
        return;
    nom = nom.toLower();
    Gardes &g = LesGardes();
    if (g.noms.size() >= kMaxNoms || g.noms.contains(nom))
        return;
    g.noms.insert(nom);
    // Kept open on purpose: its module stays loaded.
    const iconv_t cd = iconv_open("UTF-8", nom.constData());
    if (cd != iconv_t(-1))
        g.ouverts.append(cd);
}

// The charset name that starts at `i`.
QByteArray NomA(QByteArrayView v, qsizetype i)
{
    qsizetype f = i;
    while (f < v.size() && CarCharset(v[f]))
        ++f;
    return v.sliced(i, f - i).toByteArray();
}

} // namespace

void KeepConvertersLoaded(QByteArrayView octets)
{
    // The top-level headers: the parser converts nothing else.
    QByteArrayView v = octets.first(std::min(octets.size(), kMaxLus));
    qsizetype fin = v.indexOf("\r\n\r\n");
    if (fin < 0)
        fin = v.indexOf("\n\n");
    if (fin >= 0)
        v = v.first(fin);
    for (qsizetype i = v.indexOf("=?"); i >= 0; i = v.indexOf("=?", i + 2))
        Garder(NomA(v, i + 2));
    for (qsizetype i = 0; i + 8 <= v.size(); ++i) {
        if ((v[i] == 'c' || v[i] == 'C') && qstrnicmp(v.data() + i, "charset=", 8) == 0) {
            qsizetype k = i + 8;
            if (k < v.size() && v[k] == '"')
                ++k;
            Garder(NomA(v, k));
            i = k;
        }
    }
}

int KeptConverterCount()
{
    return int(LesGardes().noms.size());
}

} // namespace platform
