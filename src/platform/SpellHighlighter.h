#pragma once

// Underlines the wrong words of a text document as the desktop does (the
// style's spell-check underline, red), checking as the text changes:
//
// - an edit inside a paragraph checks again only the words around the edit
//   (the rest of the paragraph keeps its marks, moved with the text), so a
//   keystroke costs the same in a long reply as in a short one;
// - a large change (a paste, a whole new text) checks a first screenful at
//   once and leaves the rest to the event loop's idle moments, the
//   paragraphs shown first, a slice at a time: the window never freezes.
//
// The checker is asked of `checker` when a text first needs it, never
// before, and only once: without one nothing is marked. Widget-free: it
// works on a QTextDocument; the text area that shows the document says which
// paragraphs are on screen.

#include "platform/SpellChecker.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTimer>

#include <functional>
#include <utility>

namespace platform {

class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    using CheckerSource = std::function<SpellChecker *()>;

    SpellHighlighter(QTextDocument *document, CheckerSource checker);

    // The numbers of the first and last paragraphs shown, checked before the
    // others when the checking goes on at idle moments.
    void setShownBlocks(std::function<std::pair<int, int>()> shown) { m_shown = std::move(shown); }

    // The document position of the word being typed (the caret's, just
    // after a letter was typed; -1 when none): a wrong word there is not
    // marked until the user leaves it, as on the desktop. Whoever gives it
    // has the paragraph highlighted again when the word is left.
    void setWordInProgress(std::function<int()> position) { m_wordInProgress = std::move(position); }

    // The checker in use; null until a text needed one, or when none exists.
    SpellChecker *checker() const { return m_checker; }

    // The wrong word at document position `position` (on it or just after
    // it): its place in the document, or a length of 0.
    SpellChecker::Range misspelledAt(int position) const;
    // The paragraph is checked whole with the current word list.
    bool isChecked(const QTextBlock &block) const;
    // Some of the text still waits for an idle moment.
    bool isPending() const { return m_idle.isActive(); }

    // The format of a wrong word.
    static QTextCharFormat misspelledFormat();

    // Characters checked at once after a change; the rest waits.
    static constexpr int ImmediateBudget = 4000;
    // Characters of one paragraph checked in one step at an idle moment,
    // and the time an idle moment may take.
    static constexpr int IdleSlice = 4000;
    static constexpr int IdleMilliseconds = 8;
    // Characters of paragraphs whose marks changed, laid out again at the
    // end of one idle moment.
    static constexpr int IdleRelayout = 16000;

Q_SIGNALS:
    // Everything waiting was checked.
    void allChecked();

protected:
    void highlightBlock(const QString &text) override;

private:
    SpellChecker *loadChecker();
    void startPass();
    void scheduleIdle();
    void idleStep();
    // Brings a paragraph's checking up to date after a change (only around
    // the change when it was checked before), within the budget.
    void update(QTextBlockUserData &state, const QString &text, SpellChecker *c);
    bool checkPending(QTextBlock block, const QElapsedTimer &clock);
    bool idleSpent(const QElapsedTimer &clock) const;
    void flushDirty();
    void recheckAll();

    CheckerSource m_source;
    QPointer<SpellChecker> m_checker;
    bool m_loaded = false;
    std::function<std::pair<int, int>()> m_shown;
    std::function<int()> m_wordInProgress;
    QTextCharFormat m_format;

    // The current pass over changed paragraphs and what it may still check.
    bool m_inPass = false;
    bool m_inIdle = false;
    qsizetype m_budget = 0;
    // The word list's generation: a paragraph checked under an older one is
    // checked again.
    int m_generation = 0;
    // The idle checking: its timer, where its walk through the document
    // stands, and whether a paragraph behind the walk came to wait.
    QTimer m_idle;
    int m_walk = 0;
    bool m_behindWalk = false;
    // The run of paragraphs whose marks changed at this idle moment, whose
    // layout is still to be told.
    int m_dirtyStart = -1;
    int m_dirtyEnd = -1;
};

} // namespace platform
