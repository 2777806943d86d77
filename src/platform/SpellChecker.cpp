#include "platform/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

#include <hunspell.hxx>

#include <algorithm>

namespace platform {

namespace {

// The answers remembered; a text reuses few words, so this is seldom reached.
constexpr qsizetype TailleMaxCache = 50000;

bool estLettre(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool estJointure(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-' || c == u'\u2011';
}

// An address or a link: never a word of the dictionary.
bool estAdresse(QStringView morceau)
{
    return morceau.contains(u'@') || morceau.contains(u"://")
        || morceau.startsWith(u"www.", Qt::CaseInsensitive);
}

} // namespace

SpellChecker::SpellChecker(const QString &dictionaryBase, const QString &personalList, QObject *parent)
    : QObject(parent),
      m_language(QFileInfo(dictionaryBase).fileName()),
      m_personalPath(personalList)
{
    const QByteArray aff = QFile::encodeName(dictionaryBase + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(dictionaryBase + QStringLiteral(".dic"));
    m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    // Hunspell takes its words as UTF-8 under this very name only; under
    // any other it counts them as 8-bit text, with the shorter limit.
    m_utf8 = m_encoding == QLatin1String("UTF-8");
    m_maxBytes = m_utf8 ? 3 * MAXWORDLEN : MAXWORDLEN;
    if (!m_utf8) {
        const QByteArray nom = converterName(m_encoding);
        m_encoder = QStringEncoder(nom.constData(), QStringConverter::Flag::Stateless);
        m_decoder = QStringDecoder(nom.constData(), QStringConverter::Flag::Stateless);
        // Read in another encoding, its words would be other words: every
        // word outside that encoding would pass and the suggestions would
        // come in the wrong letters. Better no checker at all.
        if (!m_encoder.isValid() || !m_decoder.isValid())
            m_hunspell.reset();
    }

    if (m_personalPath.isEmpty() || !QFileInfo::exists(m_personalPath))
        return;
    QFile f(m_personalPath);
    if (!f.open(QIODevice::ReadOnly)) {
        m_personalUnreadable = true;
        return;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString texte = utf8(f.readAll());
    if (utf8.hasError() || f.error() != QFileDevice::NoError) {
        m_personalUnreadable = true;
        return;
    }
    for (QStringView ligne : QStringView(texte).split(u'\n')) {
        const QString mot = ligne.trimmed().toString();
        if (mot.isEmpty() || m_personalSet.contains(mot))
            continue;
        m_personal.append(mot);
        m_personalSet.insert(mot);
    }
    for (const QString &mot : std::as_const(m_personal)) {
        if (const std::optional<std::string> octets = encoded(mot))
            m_hunspell->add(*octets);
    }
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::systemFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
            QStringLiteral("/usr/share/myspell/dicts")};
}

QStringList SpellChecker::findDictionaries(const QStringList &languages, const QStringList &folders)
{
    QStringList out;
    // The same file reached twice (a language and its bare name, a folder
    // linked to another) is one dictionary.
    QSet<QString> vus;
    const auto ajouter = [&](const QString &base) {
        const QFileInfo aff(base + QStringLiteral(".aff"));
        if (!aff.exists() || !QFileInfo::exists(base + QStringLiteral(".dic")))
            return;
        const QString cle = aff.canonicalFilePath();
        if (vus.contains(cle))
            return;
        vus.insert(cle);
        out.append(base);
    };
    for (const QString &langue : languages) {
        if (langue.isEmpty())
            continue;
        for (const QString &dossier : folders) {
            ajouter(dossier + QLatin1Char('/') + langue);
            if (langue.contains(QLatin1Char('_')))
                continue;
            // A bare language: any of its countries.
            const QStringList affs = QDir(dossier).entryList({langue + QStringLiteral("_*.aff")}, QDir::Files,
                                                              QDir::Name);
            for (const QString &aff : affs)
                ajouter(dossier + QLatin1Char('/') + aff.chopped(4));
        }
    }
    return out;
}

std::unique_ptr<SpellChecker> SpellChecker::openFirst(const QStringList &languages, const QStringList &folders,
                                                      const QString &personalList)
{
    for (const QString &base : findDictionaries(languages, folders)) {
        auto verificateur = std::make_unique<SpellChecker>(base, personalList);
        if (verificateur->isUsable())
            return verificateur;
        qWarning().noquote() << QStringLiteral("The spelling dictionary %1 is not used: its encoding \"%2\" cannot be "
                                               "converted.")
                                    .arg(QDir::toNativeSeparators(base), verificateur->encoding());
    }
    return nullptr;
}

QByteArray SpellChecker::converterName(const QString &hunspellName)
{
    // Hunspell compares encoding names by their letters and digits alone,
    // in any case ("iso-8859-1" is "ISO8859-1").
    QByteArray cle;
    for (const QChar c : hunspellName) {
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            cle += char(c.toLower().unicode());
    }
    // Its names that the converters know under another. Its ISCII
    // (Devanagari) has no counterpart here: the one converter for it puts
    // a script code before every word, which the dictionary's words lack.
    static const struct {
        const char *hunspell;
        const char *convertisseur;
    } autresNoms[] = {
        {"microsoftcp1251", "windows-1251"}, {"cp1251", "windows-1251"}, {"microsoftcp1250", "windows-1250"},
        {"cp1250", "windows-1250"},          {"tis6202533", "TIS-620"},  {"tis620", "TIS-620"},
    };
    for (const auto &n : autresNoms) {
        if (cle == n.hunspell)
            return n.convertisseur;
    }
    return hunspellName.toLatin1();
}

std::optional<std::string> SpellChecker::encoded(QStringView word)
{
    if (!m_hunspell)
        return std::nullopt;
    if (m_utf8)
        return word.toUtf8().toStdString();
    const QByteArray octets = m_encoder.encode(word);
    // A letter the encoding lacks comes out as a stand-in ("?" or a control
    // character), which not every converter reports (Latin 1 never does; the
    // others keep reporting it for every word after): the word is written in
    // the encoding when its bytes read back as the word.
    if (QString(m_decoder.decode(octets)) != word)
        return std::nullopt;
    return octets.toStdString();
}

bool SpellChecker::checkWord(QStringView word)
{
    // A word the dictionary's alphabet cannot write is none of its words to
    // judge; one too long for Hunspell, it cannot judge (it calls it wrong).
    const std::optional<std::string> octets = encoded(word);
    return !octets || qsizetype(octets->size()) >= m_maxBytes || m_hunspell->spell(*octets);
}

bool SpellChecker::isCorrect(QStringView word)
{
    const QString mot = word.toString();
    const auto it = m_cache.constFind(mot);
    if (it != m_cache.constEnd())
        return it.value();
    const bool juste = checkWord(word);
    if (m_cache.size() >= TailleMaxCache)
        m_cache.clear();
    m_cache.insert(mot, juste);
    return juste;
}

QStringList SpellChecker::suggestions(QStringView word, int max)
{
    const std::optional<std::string> octets = encoded(word);
    if (!octets)
        return {};
    QStringList out;
    for (const std::string &s : m_hunspell->suggest(*octets)) {
        if (out.size() >= max)
            break;
        const QByteArray b = QByteArray::fromStdString(s);
        if (m_utf8) {
            out.append(QString::fromUtf8(b));
        } else {
            m_decoder.resetState();
            out.append(m_decoder.decode(b));
        }
    }
    return out;
}

SpellChecker::Range SpellChecker::chunkAround(QStringView text, qsizetype from, qsizetype to)
{
    const qsizetype n = text.size();
    from = qBound<qsizetype>(0, from, n);
    to = qBound<qsizetype>(from, to, n);
    while (from > 0 && !isBlank(text[from - 1]))
        --from;
    while (to < n && !isBlank(text[to]))
        ++to;
    return {from, to - from};
}

QList<SpellChecker::Range> SpellChecker::misspelled(QStringView text, qsizetype from, qsizetype to)
{
    QList<Range> out;
    const qsizetype n = text.size();
    if (to < 0 || to > n)
        to = n;
    qsizetype i = qMax<qsizetype>(0, from);
    while (i < to) {
        while (i < to && isBlank(text[i]))
            ++i;
        const qsizetype debutMorceau = i;
        while (i < to && !isBlank(text[i]))
            ++i;
        const qsizetype finMorceau = i;
        if (debutMorceau == finMorceau || estAdresse(text.sliced(debutMorceau, finMorceau - debutMorceau)))
            continue;
        qsizetype j = debutMorceau;
        while (j < finMorceau) {
            if (!estLettre(text[j])) {
                ++j;
                continue;
            }
            const qsizetype debutMot = j;
            bool chiffre = false;
            while (j < finMorceau) {
                const QChar c = text[j];
                if (estLettre(c)) {
                    chiffre = chiffre || c.isDigit();
                    ++j;
                } else if (estJointure(c) && j + 1 < finMorceau && estLettre(text[j + 1])) {
                    ++j;
                } else {
                    break;
                }
            }
            const qsizetype longueur = j - debutMot;
            ++m_examined;
            // Every character takes a byte at least: a word this long is
            // past Hunspell's limit without being encoded.
            if (chiffre || longueur >= m_maxBytes)
                continue;
            const QStringView mot = text.sliced(debutMot, longueur);
            if (isCorrect(mot))
                continue;
            // An abbreviation is in the dictionary with its period ("etc.").
            if (j < finMorceau && text[j] == u'.' && isCorrect(text.sliced(debutMot, longueur + 1)))
                continue;
            out.append({debutMot, longueur});
        }
    }
    return out;
}

bool SpellChecker::addToPersonal(const QString &word)
{
    const QString mot = word.trimmed();
    if (mot.isEmpty() || std::any_of(mot.cbegin(), mot.cend(), [](QChar c) { return isBlank(c); }))
        return false;
    if (!m_personalSet.contains(mot)) {
        m_personal.append(mot);
        m_personalSet.insert(mot);
        if (const std::optional<std::string> octets = encoded(mot))
            m_hunspell->add(*octets);
        m_cache.clear();
        Q_EMIT personalListChanged();
    }
    if (m_personalPath.isEmpty())
        return true;
    // A list that could not be read is left as it is: writing ours would
    // lose the words it holds.
    if (m_personalUnreadable)
        return false;
    return writePersonal();
}

bool SpellChecker::writePersonal() const
{
    QSaveFile f(m_personalPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray octets;
    for (const QString &mot : m_personal)
        octets += mot.toUtf8() + '\n';
    f.write(octets);
    return f.commit();
}

} // namespace platform
