#pragma once
// The download-time table (TfrmSpeed): how long a page with its pictures
// takes to download on the usual line speeds, and on a speed the user types.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace kalamo {

class TfrmSpeed : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSpeed(QWidget *parent = nullptr);

    // Fills the window for `size` bytes with its two extra sizes; `info`
    // adds the explanation.
    void prepare(bool info, qint64 size, qint64 extra1, qint64 extra2);
    // prepare(), then the window modally, centred on `centreOn` (its parent when none).
    void ShowSpeed(bool info, qint64 size, qint64 extra1, qint64 extra2, QWidget *centreOn = nullptr);

    QString sizeText() const;
    // The figure under a column caption ("64 (ISDN)").
    QString figure(const QString &caption) const;
    QLineEdit *ownSpeedField() const { return m_own; }
    QString ownSpeedText() const;
    bool infoShown() const;

private:
    void ownSpeedChanged();

    QPlainTextEdit *m_info;
    QWidget *m_lower;
    QLabel *m_size;
    QTableWidget *m_table;
    QLineEdit *m_own;
    QLabel *m_ownResult;
    qint64 m_sum = 0;
};

} // namespace kalamo
