#pragma once

// The history window, "Messages supprimés": the history of the messages that
// purges removed (App.HistMessSupp), read-only and scrolled to its end. It
// receives the records of every further purge while it is open, exports the
// whole history in an encoding of the encoding list, clears it after a
// question, and sets its size limit with a slider.
//
// One exists at a time, created by its first use and destroyed when it
// closes; the main window's "✍" toggle is down exactly while it is open.
// Its rules are ReglesWinLog's.

#include <QWidget>

class MembresFenetre;
class Canvas;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

class WinLog : public QWidget
{
    Q_OBJECT
public:
    // The window, created, opened and shown when none is open.
    static WinLog *Instance();
    // The open window, or null.
    static WinLog *Ouverte();
    ~WinLog() override;

    MembresFenetre &Membres() { return *m_membres; }

    Canvas *CanvFocus() const { return m_CanvFocus; }
    QPlainTextEdit *EditFieldLog() const { return m_EditFieldLog; }
    QPushButton *BoutonFermer() const { return m_BoutonFermer; }
    QPushButton *BoutonEnreg() const { return m_BoutonEnreg; }
    QPushButton *BoutonEffacer() const { return m_BoutonEffacer; }
    QSlider *SliderHistMaxTaille() const { return m_SliderHistMaxTaille; }
    QComboBox *PopupEncodSrc() const { return m_PopupEncodSrc; }
    QTimer *TimerFocus() const { return m_TimerFocus; }

    bool TampClose = false; // a close by the user goes ahead: nothing more is appended
    bool InitLog = false;   // the opening step has ended

    // The records of a purge, appended; the text then scrolls to its end.
    // The window shows each record as ReglesWinLog::TexteMontre cuts it.
    void Ajouter(const QString &texte);
    // The main window's text size, with the scroll position rescaled.
    void SetTailleTexte(int pixels);
    // The help-tag switch of this window.
    void AffMasqHelpTag(const QString &name, const QString &tag);

    // Handlers.
    void BoutonFermer_Action();
    void BoutonEnreg_Action();
    void BoutonEffacer_Action();
    void SliderHistMaxTaille_ValueChanged();
    void TimerFocus_Action();
    void Event_Open();
    void Event_Activate();
    void Event_Minimize();
    // True when the key is used up.
    bool Event_KeyDown(int key);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit WinLog(QWidget *parent);
    void FairePopupEnc(bool TampDrap);
    void remplir();
    void defilerA(qsizetype position);

    MembresFenetre *m_membres = nullptr;
    QTimer *m_attente = nullptr; // waits for the deletion worker's append to end
    Canvas *m_CanvFocus = nullptr;
    QPlainTextEdit *m_EditFieldLog = nullptr;
    QPushButton *m_BoutonFermer = nullptr;
    QPushButton *m_BoutonEnreg = nullptr;
    QPushButton *m_BoutonEffacer = nullptr;
    QSlider *m_SliderHistMaxTaille = nullptr;
    QComboBox *m_PopupEncodSrc = nullptr;
    QTimer *m_TimerFocus = nullptr;
};
