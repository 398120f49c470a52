/*
 * Draws the program picture and builds the frameless, always-on-top start-up window that shows it
 * above a progress gauge and a status line. The constructor takes the status text from startText,
 * depending on whether the configuration file exists yet. After that, setGauge and infoText are
 * the only ways to reach the gauge and the line.
 */
#include "app/splash.h"

#include "platform/programdir.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kalamo {

QPixmap splashPicture()
{
    // On the 380 by 120 black picture, the name is centred in the top 90 rows and the tag line in
    // the bottom 60.
    QPixmap pm(380, 120);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 380, 0);
    g.setColorAt(0, QColor(166, 202, 240));
    g.setColorAt(1, QColor(52, 128, 220));
    QFont f(QStringLiteral("Sans Serif"), 30, QFont::Bold);
    p.setFont(f);
    // A gradient pen colours the name from light blue to darker blue across the full width.
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(pm.rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("HTML-Kalamo"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(192, 192, 192));
    p.drawText(pm.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("<html> <kalamo> </html>"));
    return pm;
}

QString TfrmLogo::startText(bool hungarian, bool configExists)
{
    // An existing configuration means a normal start and a missing one the first run; each text
    // comes in Hungarian or English.
    if (configExists)
        return hungarian ? QString::fromUtf8("Munkakörnyezet betöltése...") : QStringLiteral("Loading workspace...");
    return hungarian ? QString::fromUtf8("Felkészülés a program első indítására...")
                     : QStringLiteral("Initializating for the first use...");
}

TfrmLogo::TfrmLogo(bool hungarian, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLogo"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    setPalette(pal);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    auto *pic = new QLabel(this);
    pic->setPixmap(splashPicture());
    lay->addWidget(pic);
    Gau = new QProgressBar(this);
    Gau->setObjectName(QStringLiteral("Gau"));
    Gau->setRange(0, 100);
    Gau->setTextVisible(false);
    Gau->setFixedHeight(8);
    lay->addWidget(Gau);
    pLogoInfo = new QLabel(this);
    pLogoInfo->setObjectName(QStringLiteral("pLogoInfo"));
    pLogoInfo->setAlignment(Qt::AlignCenter);
    pLogoInfo->setText(startText(hungarian, QFile::exists(ProgramDir::file(QStringLiteral("Data/config.ini")))));
    lay->addWidget(pLogoInfo);
    // The size is settled first so that rect() can centre the window on the primary screen;
    // without a screen the window stays where it is.
    adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TfrmLogo::setGauge(int value)
{
    // The gauge runs from 0 to 100.
    Gau->setValue(value);
}

QString TfrmLogo::infoText() const
{
    return pLogoInfo->text();
}

} // namespace kalamo
