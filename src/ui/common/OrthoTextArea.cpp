// The spell checking of a text area: the underline as the user types, and
// the spelling items of its contextual menu.
#include "ui/common/Controles.h"

#include "platform/SpellChecker.h"
#include "platform/SpellHighlighter.h"
#include "util/Localisation.h"
#include "util/Orthographe.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

void TextArea::SetVerifOrtho(bool on)
{
    if (on == (m_ortho != nullptr))
        return;
    if (!on) {
        delete m_ortho;
        m_ortho = nullptr;
        m_motEnCours = -1;
        return;
    }
    m_ortho = new platform::SpellHighlighter(nullptr, [] { return Orthographe::Verificateur(); });
    m_ortho->setParent(this);
    // The word being typed is not marked until the caret leaves it. Told
    // before the highlighter hears of the change: connected before it is
    // given the document.
    connect(document(), &QTextDocument::contentsChange, m_ortho, [this](int position, int, int ajoutes) {
        const int caret = textCursor().position();
        m_motEnCours = ajoutes > 0 && ajoutes <= 2 && caret == position + ajoutes
                    && document()->characterAt(caret - 1).isLetterOrNumber()
                ? caret
                : -1;
    });
    connect(this, &QTextEdit::cursorPositionChanged, m_ortho, [this] {
        if (m_motEnCours < 0 || textCursor().position() == m_motEnCours)
            return;
        const QTextBlock quitte = document()->findBlock(m_motEnCours);
        m_motEnCours = -1;
        m_ortho->rehighlightBlock(quitte);
    });
    m_ortho->setWordInProgress([this] { return m_motEnCours; });
    m_ortho->setDocument(document());
    m_ortho->setShownBlocks([this] {
        const QRect r = viewport()->rect();
        return std::pair<int, int>(cursorForPosition(r.topLeft()).blockNumber(),
                                   cursorForPosition(r.bottomRight()).blockNumber());
    });
}

void TextArea::AjouterMenuOrtho(QMenu *menu, int position)
{
    platform::SpellChecker *verif = m_ortho->checker();
    const platform::SpellChecker::Range r = m_ortho->misspelledAt(position);
    if (!verif || r.length == 0 || isReadOnly())
        return;
    QTextCursor c(document());
    c.setPosition(int(r.start));
    c.setPosition(int(r.start + r.length), QTextCursor::KeepAnchor);
    const QString mot = c.selectedText();

    QAction *avant = menu->actions().value(0);
    const auto ajouter = [&](const QString &texte) {
        auto *a = new QAction(texte, menu);
        a->setProperty(ProprieteOrtho, true);
        menu->insertAction(avant, a);
        return a;
    };
    const QStringList suggestions = verif->suggestions(mot);
    for (const QString &s : suggestions) {
        QAction *a = ajouter(s);
        connect(a, &QAction::triggered, this, [this, r, mot, s] {
            // The text may have changed while the menu was up: only the same
            // word, where it was, is replaced.
            QTextCursor c(document());
            c.setPosition(int(qMin<qsizetype>(r.start, document()->characterCount() - 1)));
            c.setPosition(int(qMin<qsizetype>(r.start + r.length, document()->characterCount() - 1)),
                          QTextCursor::KeepAnchor);
            if (c.selectedText() == mot)
                c.insertText(s);
        });
    }
    if (suggestions.isEmpty())
        ajouter(Localisation::Txt_AucuneSuggestion())->setEnabled(false);
    QAction *dico = ajouter(Localisation::Txt_AjouterAuDico());
    connect(dico, &QAction::triggered, this, [mot] { Orthographe::AjouterMot(mot); });
    menu->insertSeparator(avant)->setProperty(ProprieteOrtho, true);
}
