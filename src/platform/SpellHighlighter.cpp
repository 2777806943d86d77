#include "platform/SpellHighlighter.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace {

// What is known of one paragraph: its text when last seen, its wrong words
// (in order) within the part checked, the end of that part (the text's end
// or a blank), and the word list's generation it was checked under.
struct EtatParagraphe : QTextBlockUserData {
    QString texte;
    QList<SpellChecker::Range> fautes;
    qsizetype jusqua = 0;
    int generation = -1;
};

EtatParagraphe *etat(const QTextBlock &b)
{
    return static_cast<EtatParagraphe *>(b.userData());
}

} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument *document, CheckerSource checker)
    : QSyntaxHighlighter(document), m_source(std::move(checker)), m_format(misspelledFormat())
{
    // A document tells of its changes only once it has a layout (a text
    // area gives it one; a bare document gets the default one).
    if (document)
        document->documentLayout();
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &SpellHighlighter::idleStep);
}

QTextCharFormat SpellHighlighter::misspelledFormat()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    return f;
}

SpellChecker *SpellHighlighter::loadChecker()
{
    if (!m_loaded) {
        m_loaded = true;
        m_checker = m_source ? m_source() : nullptr;
        if (m_checker)
            connect(m_checker, &SpellChecker::personalListChanged, this, &SpellHighlighter::recheckAll);
    }
    return m_checker;
}

void SpellHighlighter::startPass()
{
    if (m_inPass || m_inIdle)
        return;
    // One pass is every paragraph a change brings here before the event
    // loop runs again.
    m_inPass = true;
    m_budget = ImmediateBudget;
    QMetaObject::invokeMethod(this, [this] { m_inPass = false; }, Qt::QueuedConnection);
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    if (text.isEmpty() && !currentBlockUserData())
        return;
    SpellChecker *c = loadChecker();
    if (!c)
        return;
    startPass();
    auto *e = static_cast<EtatParagraphe *>(currentBlockUserData());
    if (!e) {
        e = new EtatParagraphe;
        setCurrentBlockUserData(e);
    }
    update(*e, text, c);
    const int enCours = m_wordInProgress ? m_wordInProgress() - currentBlock().position() : -1;
    for (const SpellChecker::Range &f : std::as_const(e->fautes)) {
        if (!(f.start <= enCours && enCours <= f.start + f.length))
            setFormat(int(f.start), int(f.length), m_format);
    }
    if (e->jusqua < text.size() && !m_inIdle) {
        m_behindWalk = true;
        scheduleIdle();
    }
}

void SpellHighlighter::update(QTextBlockUserData &donnees, const QString &text, SpellChecker *c)
{
    auto &e = static_cast<EtatParagraphe &>(donnees);
    const qsizetype n = text.size();
    if (e.generation != m_generation) {
        e.generation = m_generation;
        e.fautes.clear();
        e.jusqua = 0;
    } else if (e.texte != text) {
        // What changed: between the common start and the common end of the
        // old and new texts, widened to whole chunks (to the blanks).
        const QString &ancien = e.texte;
        const qsizetype m = ancien.size();
        qsizetype debut = 0;
        while (debut < n && debut < m && ancien[debut] == text[debut])
            ++debut;
        qsizetype fin = 0;
        while (fin < n - debut && fin < m - debut && ancien[m - 1 - fin] == text[n - 1 - fin])
            ++fin;
        const qsizetype ecart = n - m;
        const SpellChecker::Range zone = SpellChecker::chunkAround(text, debut, n - fin);
        const qsizetype a = zone.start;
        const qsizetype b = zone.start + zone.length;
        if (a < e.jusqua) {
            QList<SpellChecker::Range> fautes;
            for (const SpellChecker::Range &f : std::as_const(e.fautes)) {
                if (f.start + f.length <= a)
                    fautes.append(f);
            }
            if (b - a <= m_budget || m_inIdle) {
                // Only the changed chunks are checked again; the marks after
                // them move with the text.
                fautes.append(c->misspelled(text, a, b));
                m_budget -= b - a;
                for (const SpellChecker::Range &f : std::as_const(e.fautes)) {
                    if (f.start >= b - ecart)
                        fautes.append({f.start + ecart, f.length});
                }
                e.jusqua = qMax(b, e.jusqua + ecart);
            } else {
                // A change too large to check now: from it on, the
                // paragraph waits.
                e.jusqua = a;
            }
            e.fautes = fautes;
        }
    }
    e.texte = text;

    if (e.jusqua < n && m_budget > 0) {
        // Up to the budget, and on to the end of the chunk it falls in.
        const qsizetype borne = qMin(n, e.jusqua + m_budget);
        const SpellChecker::Range morceau = SpellChecker::chunkAround(text, borne, borne);
        const qsizetype fin = morceau.start + morceau.length;
        e.fautes.append(c->misspelled(text, e.jusqua, fin));
        m_budget -= fin - e.jusqua;
        e.jusqua = fin;
    }
}

void SpellHighlighter::scheduleIdle()
{
    if (!m_idle.isActive())
        m_idle.start();
}

bool SpellHighlighter::isChecked(const QTextBlock &block) const
{
    const EtatParagraphe *e = etat(block);
    if (!e)
        return block.length() <= 1;
    return e->generation == m_generation && e->jusqua >= e->texte.size() && e->texte.size() == block.length() - 1;
}

SpellChecker::Range SpellHighlighter::misspelledAt(int position) const
{
    if (!document())
        return {};
    const QTextBlock b = document()->findBlock(position);
    const EtatParagraphe *e = etat(b);
    if (!b.isValid() || !e || e->texte.size() != b.length() - 1)
        return {};
    const qsizetype dans = position - b.position();
    for (const SpellChecker::Range &f : e->fautes) {
        if (f.start <= dans && dans <= f.start + f.length)
            return {b.position() + f.start, f.length};
    }
    return {};
}

bool SpellHighlighter::checkPending(QTextBlock block, const QElapsedTimer &clock)
{
    while (!isChecked(block)) {
        if (idleSpent(clock))
            return false;
        m_budget = IdleSlice;
        QTextLayout *mise = block.layout();
        if (!mise->preeditAreaText().isEmpty()) {
            // Text being composed by an input method: the highlighter's own
            // way keeps its formats.
            rehighlightBlock(block);
            continue;
        }
        auto *e = etat(block);
        if (!e) {
            e = new EtatParagraphe;
            block.setUserData(e);
        }
        update(*e, block.text(), m_checker);
        // A long paragraph gets its marks once it is checked whole: setting
        // them after each slice would lay the whole paragraph out again for
        // every slice, a cost that grows with the square of its length.
        if (e->jusqua < e->texte.size())
            continue;
        // The marks are set on the paragraph's layout here, and the document
        // told once for the paragraphs of one idle moment (see idleStep):
        // each telling lays out the rest of the document again.
        const int enCours = m_wordInProgress ? m_wordInProgress() - block.position() : -1;
        QList<QTextLayout::FormatRange> marques;
        for (const SpellChecker::Range &f : std::as_const(e->fautes)) {
            if (!(f.start <= enCours && enCours <= f.start + f.length))
                marques.append({int(f.start), int(f.length), m_format});
        }
        const QList<QTextLayout::FormatRange> avant = mise->formats();
        const bool pareil = std::equal(avant.cbegin(), avant.cend(), marques.cbegin(), marques.cend(),
                                       [](const QTextLayout::FormatRange &x, const QTextLayout::FormatRange &y) {
                                           return x.start == y.start && x.length == y.length && x.format == y.format;
                                       });
        if (pareil)
            continue;
        mise->setFormats(marques);
        m_dirtyStart = m_dirtyStart < 0 ? block.position() : qMin(m_dirtyStart, block.position());
        m_dirtyEnd = qMax(m_dirtyEnd, block.position() + block.length());
    }
    return true;
}

bool SpellHighlighter::idleSpent(const QElapsedTimer &clock) const
{
    // Laying out the paragraphs whose marks changed costs more than finding
    // the marks: it counts too.
    return clock.elapsed() >= IdleMilliseconds || (m_dirtyStart >= 0 && m_dirtyEnd - m_dirtyStart >= IdleRelayout);
}

void SpellHighlighter::flushDirty()
{
    if (m_dirtyStart >= 0 && document())
        document()->markContentsDirty(m_dirtyStart, m_dirtyEnd - m_dirtyStart);
    m_dirtyStart = m_dirtyEnd = -1;
}

void SpellHighlighter::idleStep()
{
    QTextDocument *doc = document();
    if (!doc || !m_checker) {
        m_idle.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    m_inIdle = true;
    const auto fini = qScopeGuard([this] {
        flushDirty();
        m_inIdle = false;
    });

    // What is shown first.
    if (m_shown) {
        const auto [premier, dernier] = m_shown();
        for (QTextBlock b = doc->findBlockByNumber(qMax(0, premier)); b.isValid() && b.blockNumber() <= dernier;
             b = b.next()) {
            if (!checkPending(b, clock))
                return;
        }
    }
    // Then the rest, in order, from where the walk stopped.
    flushDirty();
    for (;;) {
        QTextBlock b = doc->findBlockByNumber(m_walk);
        if (!b.isValid()) {
            if (!m_behindWalk)
                break;
            m_behindWalk = false;
            m_walk = 0;
            continue;
        }
        for (int vus = 0; b.isValid(); b = b.next(), ++vus) {
            if (!checkPending(b, clock) || (vus % 256 == 255 && idleSpent(clock))) {
                m_walk = b.blockNumber();
                return;
            }
        }
        m_walk = doc->blockCount();
    }
    m_walk = 0;
    m_idle.stop();
    Q_EMIT allChecked();
}

void SpellHighlighter::recheckAll()
{
    ++m_generation;
    m_behindWalk = true;
    scheduleIdle();
}

} // namespace platform
