#pragma once
#include <QObject>
#include <QWidget>

namespace kalamo {

// The program's own hint window: a light-to-grey gradient with black Arial 8 text.
class TGraphicHintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphicHintWindow(QWidget *parent = nullptr);
    void showHint(const QString &text, const QPoint &globalPos);
    // Keeps a rectangle inside the desktop area (moved up/left, clamped to top-left).
    static QRect fitInside(QRect r, const QRect &desktop);
    // Grey level of gradient column x (1-based).
    static int gradientGrey(int x);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_text;
};

// Installs the hint window for the whole application (replaces tool tips).
class HintInstaller : public QObject
{
    Q_OBJECT
public:
    explicit HintInstaller(QObject *parent = nullptr);
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    TGraphicHintWindow *m_window = nullptr;
};

} // namespace kalamo
