#pragma once

// Spell checking through Hunspell, without any widget: a word is right or
// wrong, a wrong word has suggestions, and the user's own words, kept in a
// plain word list file (UTF-8, one word a line), are right from then on.
//
// A text is checked a chunk at a time (a run of characters between blanks):
// a chunk holding "@", "://" or starting with "www." is an address and is not
// checked; in the others, a word is a run of letters and digits, joined by an
// apostrophe (' or ’) or a hyphen between two of them ("l'été",
// "peut-être"); a word holding a digit ("10h30") is not checked, nor one
// longer than Hunspell can hold (counted in the dictionary's bytes: under
// 100, or under 300 in a UTF-8 dictionary).
//
// The dictionary names its encoding in its .aff ("SET microsoft-cp1251"), in
// Hunspell's spelling; the checker reads it under the converter's name for it
// ("windows-1251"). A dictionary in an encoding that cannot be converted is
// not used (isUsable()): its words would be read in the wrong letters.
//
// The dictionary is read when the checker is built (a few tenths of a second
// for a large one): build it when a text first needs it.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <string>

class Hunspell;

namespace platform {

class SpellChecker : public QObject
{
    Q_OBJECT
public:
    // A stretch of a text: its first character and its length.
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Range &) const = default;
    };

    // The dictionary `dictionaryBase` + ".aff" / ".dic"; the user's words in
    // `personalList` (read now when it exists; empty: none kept).
    SpellChecker(const QString &dictionaryBase, const QString &personalList, QObject *parent = nullptr);
    ~SpellChecker() override;

    // The dictionaries of `languages` ("fr_FR", or "fr" for any French one)
    // in `folders`, as base paths for the constructor, in the order of the
    // languages, each once.
    static QStringList findDictionaries(const QStringList &languages, const QStringList &folders);
    // A checker on the first of them that can be used; a dictionary that
    // cannot is said on the error output and the next one tried. Null when
    // none can.
    static std::unique_ptr<SpellChecker> openFirst(const QStringList &languages, const QStringList &folders,
                                                   const QString &personalList);
    // The converter's name for an encoding named as Hunspell names it
    // ("microsoft-cp1251" → "windows-1251"); other names as they are.
    static QByteArray converterName(const QString &hunspellName);
    // Where the system's dictionaries are installed.
    static QStringList systemFolders();

    // The language of the dictionary ("fr_FR").
    QString language() const { return m_language; }
    // The encoding the dictionary declares, as written in its .aff.
    QString encoding() const { return m_encoding; }
    // False when that encoding cannot be converted: nothing is checked then
    // (every word is right, none has suggestions).
    bool isUsable() const { return m_hunspell != nullptr; }

    bool isCorrect(QStringView word);
    // At most `max` replacements for `word`, best first (this can take a
    // few tenths of a second: ask for them when the user does).
    QStringList suggestions(QStringView word, int max = 8);

    // The wrong words of text[from, to), in order. `from` and `to` are
    // chunk boundaries (the text's ends or a blank; see chunkAround).
    QList<Range> misspelled(QStringView text, qsizetype from = 0, qsizetype to = -1);
    // The chunk boundaries around text[from, to): `from` moved back and `to`
    // moved on to the nearest blank or end of the text.
    static Range chunkAround(QStringView text, qsizetype from, qsizetype to);
    static bool isBlank(QChar c) { return c.isSpace(); }

    // Adds `word` to the user's words, right from now on and in every later
    // checker on the same list. False when the word cannot be one (empty or
    // with a blank) or when the list could not be written (the word is right
    // all the same until the checker goes).
    bool addToPersonal(const QString &word);
    // The user's words, in the order they were added.
    QStringList personalWords() const { return m_personal; }
    // Moves the user's list (the folder that holds it moved); the words
    // already kept stay, and are written there at the next addition.
    void setPersonalList(const QString &path) { m_personalPath = path; }
    QString personalList() const { return m_personalPath; }
    // The list exists but could not be read: it is never written over.
    bool personalListUnreadable() const { return m_personalUnreadable; }

    // Words looked at by misspelled() since the checker was built (a count
    // of the work, for tests).
    qint64 wordsExamined() const { return m_examined; }

Q_SIGNALS:
    // A word became right: texts checked before may have it marked.
    void personalListChanged();

private:
    // The word in the dictionary's encoding; none when it cannot be written in it.
    std::optional<std::string> encoded(QStringView word);
    bool checkWord(QStringView word);
    bool writePersonal() const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    // Hunspell refuses a word of this many bytes or more.
    qsizetype m_maxBytes = 0;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QString m_language;
    QString m_encoding;
    QString m_personalPath;
    bool m_personalUnreadable = false;
    QStringList m_personal;
    QSet<QString> m_personalSet;
    QHash<QString, bool> m_cache;
    qint64 m_examined = 0;
};

} // namespace platform
