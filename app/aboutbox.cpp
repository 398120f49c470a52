/*
 * Builds the about dialog and keeps its texts current. The constructor fixes a black window with
 * light grey text, then stacks the picture, the bold enlarged version line, the author line and a
 * two-row credits grid. refresh() fills the version from the build constant and the author and
 * credit lines from the settings' option table. showAbout() refreshes, resizes, centres the dialog
 * on the parent's top-level window and runs it modally. A press anywhere, or Escape, Return or
 * Enter, accepts the dialog. A press on the picture is caught by the event filter, which accepts
 * and then calls openHomePage if it is set.
 */
#include "app/aboutbox.h"

#include "app/splash.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/help/helplogic.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kalamo {

// The window flags leave only a title bar and a close button; no minimise or maximise buttons.
TfrmNevjegy::TfrmNevjegy(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));
    setAutoFillBackground(true);
    // The palette and setAutoFillBackground make the window paint itself black even where the
    // style sheet below is not applied.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(210, 210, 210));
    pal.setColor(QPalette::Text, QColor(210, 210, 210));
    setPalette(pal);
    // The dark window keeps its own colours whatever the skin says.
    setStyleSheet(QStringLiteral("QDialog#frmNevjegy{background:black} QDialog#frmNevjegy QLabel{color:#D2D2D2;"
                                 "background:transparent}"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("img_nevjegy"));
    m_picture->setPixmap(splashPicture());
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setToolTip(QStringLiteral("A program honlapja"));
    // QLabel ignores mouse presses, so without this filter a press on the picture would reach
    // mousePressEvent and only close the dialog.
    m_picture->installEventFilter(this);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lbl_version"));
    m_version->setAlignment(Qt::AlignCenter);
    QFont big = m_version->font();
    big.setBold(true);
    // The version line is 20% larger than the default font, e.g. 10 pt becomes 12 pt.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_version->setFont(big);
    m_author = new QLabel(this);
    m_author->setObjectName(QStringLiteral("lbl_author"));
    m_author->setAlignment(Qt::AlignCenter);
    auto *credits = new QLabel(QStringLiteral("Köszönet a felhasznált összetevőkért:"), this);
    QFont bold = credits->font();
    bold.setBold(true);
    credits->setFont(bold);
    m_editor = new QLabel(this);
    m_editor->setObjectName(QStringLiteral("lbl_editorcredit"));
    m_ftp = new QLabel(this);
    m_ftp->setObjectName(QStringLiteral("lbl_ftpcredit"));
    // Column 0 holds the fixed captions, and column 1 is stretched so the credit texts take the
    // spare width.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Szerkesztő :"), this), 0, 0);
    grid->addWidget(m_editor, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("FTP-motor  :"), this), 1, 0);
    grid->addWidget(m_ftp, 1, 1);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_version);
    layout->addWidget(m_author);
    layout->addSpacing(8);
    layout->addWidget(credits);
    layout->addLayout(grid);
    // The labels are filled at once, so the dialog shows its texts even when shown without
    // showAbout().
    refresh();
}

void TfrmNevjegy::refresh()
{
    const OptionTable &o = Settings::instance().options();
    m_version->setText(versionCaption(QStringLiteral(KALAMO_VERSION)));
    m_author->setText(o.OKS(OptAboutAuthor));
    // The credits option is "editor|ftp". A value without '|' leaves the FTP line empty, because
    // value(1) returns an empty string.
    const QStringList credits = o.OKS(OptAboutCredits).split(QLatin1Char('|'));
    m_editor->setText(credits.value(0).trimmed());
    m_ftp->setText(credits.value(1).trimmed());
}

void TfrmNevjegy::showAbout()
{
    refresh();
    adjustSize();
    // Places the dialog's centre on the centre of the parent's top-level frame. For a frame
    // centred at (500,400) and a 200x100 dialog, whose rect().center() is (99,49), the dialog
    // moves to (401,351).
    if (QWidget *p = parentWidget()) {
        const QRect g = p->window()->frameGeometry();
        move(g.center() - rect().center());
    }
    exec();
}

QString TfrmNevjegy::versionText() const
{
    return m_version->text();
}

// Any press on the dialog's own surface, or on a child that lets the press through, closes it.
void TfrmNevjegy::mousePressEvent(QMouseEvent *e)
{
    Q_UNUSED(e);
    accept();
}

void TfrmNevjegy::keyPressEvent(QKeyEvent *e)
{
    // Only these three keys close the dialog; every other key keeps the standard QDialog handling.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfrmNevjegy::eventFilter(QObject *o, QEvent *e)
{
    // The dialog is accepted before the home page opens. Returning true stops the press from also
    // reaching mousePressEvent.
    if (o == m_picture && e->type() == QEvent::MouseButtonPress) {
        accept();
        if (openHomePage)
            openHomePage();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kalamo
