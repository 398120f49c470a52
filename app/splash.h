#pragma once
#include <QPixmap>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace kalamo {

// The program's picture (black, its name in blue), shared by the splash and the about box.
QPixmap splashPicture();

// The start-up splash: black, stays on top, a picture, a gauge and a text line.
class TfrmLogo : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLogo(bool hungarian, QWidget *parent = nullptr);
    void setGauge(int value);
    QString infoText() const;
    // The text for this start: first-run preparation or loading the workspace.
    static QString startText(bool hungarian, bool configExists);

private:
    QProgressBar *Gau = nullptr;
    QLabel *pLogoInfo = nullptr;
};

} // namespace kalamo
