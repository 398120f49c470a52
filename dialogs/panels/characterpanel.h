#pragma once
#include "dialogs/host/hostpanel.h"

class QLabel;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace kalamo {

// pKarakter: the special characters of codes 33 to 255, as character
// references ("ASCII" grid) or in the Wingdings font ("Windings" grid).
class CharacterPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit CharacterPanel(TfBeker &host);

    // The command's start: no character chosen, the label cleared.
    void reset();
    // Chooses the character of `code` in the grid shown.
    void choose(int code);
    int chosenCode() const { return m_code; }
    void setSymbolGrid(bool symbols);
    bool symbolGrid() const;
    QTableWidget *grid(bool symbols) const { return symbols ? m_symbols : m_ascii; }
    QLabel *warningLabel() const { return m_warning; }
    // True when the Wingdings font exists on this machine.
    static bool symbolFontInstalled();

    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    QTableWidget *makeGrid(bool symbols);
    void showChosen();

    QRadioButton *m_asciiChoice;
    QRadioButton *m_symbolChoice;
    QStackedWidget *m_stack;
    QTableWidget *m_ascii;
    QTableWidget *m_symbols;
    QLabel *m_big;
    QLabel *m_warning;
    QLabel *m_code_label;
    int m_code = -1;
};

} // namespace kalamo
