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
// longer than the dictionary can hold.
//
// The dictionary is read when the checker is built (a few tenths of a second
// for a large one): build it when a text first needs it.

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

    // The first of `languages` ("fr_FR", or "fr" for any French one) with a
    // dictionary in one of `folders`, as a base path for the constructor;
    // empty when none is there.
    static QString findDictionary(const QStringList &languages, const QStringList &folders);
    // Where the system's dictionaries are installed.
    static QStringList systemFolders();

    // The language of the dictionary ("fr_FR").
    QString language() const { return m_language; }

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
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QString m_language;
    QString m_personalPath;
    bool m_personalUnreadable = false;
    QStringList m_personal;
    QSet<QString> m_personalSet;
    QHash<QString, bool> m_cache;
    qint64 m_examined = 0;
};

} // namespace platform
