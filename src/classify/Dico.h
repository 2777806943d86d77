#pragma once

// A word list (`Dico`): the block list or the let-pass list, widget-free.
//
// The entries are lower-case texts in the user's order, each with a selected
// flag (the list control of the "Filtres" tab shows them and copies the
// user's selection in with SetSelected). The count is the list's counter
// (`NbBloquer`, `NbPasser`). The editing operations of the "+" and "-"
// buttons, the row click, the arrow keys and the field focus live here; they
// return what the window has to do (sound, beep, scroll, clear the field,
// reclassify), and the window does it.
//
// An entry is never empty nor made only of white space: such an entry would
// occur in every message and turn them all red. Loading skips such lines and
// adding refuses such a word. An entry is always one line: adding turns every
// line break of the word into one blank, so that the file (one entry per
// line) reads back as the same entry.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Dico : public QObject
{
    Q_OBJECT
public:
    explicit Dico(QObject *parent = nullptr);

    int Count() const { return int(m_entrees.size()); }
    const QStringList &Entrees() const { return m_entrees; }
    QString Entree(int row) const { return (row >= 0 && row < Count()) ? m_entrees.at(row) : QString(); }
    // Changes whenever the entries change (not the selection); the
    // classification rebuilds its search when it sees a new value.
    quint64 Version() const { return m_version; }

    // Replaces every entry (the loading of the file): each lower-cased,
    // line ends flattened, empty and blank ones left out; nothing selected.
    void Remplacer(const QStringList &entrees);
    // The bytes of the file's lines that were not UTF-8, under the entry
    // each one gave: the save writes them back as they came. Set after
    // Remplacer, which forgets them.
    void SetOctetsLus(QHash<QString, QByteArray> octets) { m_octetsLus = std::move(octets); }
    const QHash<QString, QByteArray> &OctetsLus() const { return m_octetsLus; }

    // The normal form of an entry to add: lower case, every line break (CR LF,
    // CR or LF) one blank. Empty for a word that can be no entry.
    static QString Normaliser(const QString &mot);

    // --- selection ---
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    void DeselectAll();
    QList<int> SelectedRows() const;

    // --- editing ---

    // What the window does after an operation, in this order: beep when
    // `beep`; play `son` when not empty; scroll the list so that row
    // `defiler` is its first visible row (a value past the end shows the end;
    // -1: no scroll); when `viderChamp`, empty the entry field and collapse
    // the selection of the message text; when `reclasser`, reclassify the
    // messages (VerifierMessages).
    struct Resultat {
        bool beep = false;
        QString son;
        int defiler = -1;
        bool viderChamp = false;
        bool reclasser = false;
    };

    // "+": the word is the field's text, or when the field is empty the
    // selected text of the message. Equal and similar entries (one holds the
    // other, letter case ignored) are selected, others deselected. An equal
    // entry refuses the word (beep); so does an empty or blank word.
    Resultat Ajouter(const QString &champ, const QString &selectionTexte);
    // "-": removes the selected entries and selects the row after them.
    Resultat Supprimer();
    // Ctrl+Alt "+": ascending order; nothing else happens.
    void Trier();
    // Ctrl+Alt "-": removes every entry that holds another entry.
    Resultat Elaguer();

    // A click on a row: the text to put into the entry field.
    QString ClicLigne(int row) const { return Entree(row); }

    // An arrow key on the list (step -1 up, +1 down): the text to put into
    // the entry field, or a null text when the field is left alone. `libre`
    // is DrapMenu: a key while the interface is busy only beeps (`beep`).
    QString ToucheFleche(int step, bool raccourci, bool libre, bool *beep) const;

    // The row an arrow key names: one selected row moves by the step within
    // the list; several selected rows give the first (up) or the last (down);
    // none gives row 0.
    int LigneFleche(int step) const;

    // The entry field got the focus: the list's selection is cleared.
    void FocusChamp() { DeselectAll(); }

signals:
    // Around any change other than appending: removal, sort, replacement.
    void AboutToReset();
    void Reset();
    void AboutToAppend(int first, int last);
    void Appended(int first, int last);
    void SelectionChanged();

private:
    void Modifie() { ++m_version; }
    void RetirerLigne(int row);

    QStringList m_entrees;
    QHash<QString, QByteArray> m_octetsLus;
    QList<bool> m_sel;
    quint64 m_version = 1;
};
