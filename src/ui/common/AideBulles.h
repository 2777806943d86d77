#pragma once

// The help-tag switch, without any widget.
//
// Each window kind that carries help tags remembers, at its first call, the
// tag of every control of its window (in the window's order, keyed by the
// control's name, followed by its index for a member of a control array).
// From then on a call with an empty name puts every remembered tag back when
// the option is on and blanks every tag when it is off; a call with a
// control's key replaces that control's remembered tag and shows it at once
// when the option is on. What a kind remembers outlives its windows: a window
// of the same kind opened again finds it as it was left.
//
// The windows hand their controls to the switch through ControlesBulles; the
// widget side (ui/common/FnctsFenetres.h) reads the option and reaches the
// real controls.

#include <QString>
#include <QStringList>

// The controls of one window that can carry a help tag, in the window's order.
class ControlesBulles
{
public:
    virtual ~ControlesBulles() = default;
    virtual int Nombre() const = 0;
    virtual QString Cle(int i) const = 0;
    virtual QString Bulle(int i) const = 0;
    virtual void SetBulle(int i, const QString &bulle) = 0;
};

// What one window kind remembers: keys and tags in step.
struct MemoireBulles {
    QStringList Cles;
    QStringList Bulles;
};

// The memory of a window kind ("WinMain", "WinPrefs", …), empty at its first
// use and kept for the whole run.
MemoireBulles &MemoireGenre(const QString &genre);

// The key of a control: its name, followed by its index in decimal digits for
// a member of a control array (index 0 or more).
QString CleControle(const QString &nom, int index = -1);

// One call of the switch. `nom` empty: switch-all (the tag argument is not
// looked at); otherwise the key of one control and its new tag. `afficher` is
// the option as it stands at the call.
//
// The first call of a kind records the window's tags (blanking them when the
// option is off); a single-tag call that comes first is then carried out as
// well, so its tag is neither lost nor hidden. An unknown key, or a control
// that shows a tag while the option is off, is reported through the plain
// message box and changes no control.
void AffMasqHelpTag(MemoireBulles &memoire, ControlesBulles &controles, const QString &nom,
                    const QString &bulle, bool afficher);

// The text a help tag shows: every line end (CR LF, lone CR, LF) as one line
// break, since a tool tip breaks lines only at LF.
QString TexteBulleAffiche(const QString &bulle);
