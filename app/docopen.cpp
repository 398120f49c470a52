// Turning files into document tabs and back.
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/format.h"
#include "app/mainwindow.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/skeletons.h"
#include "platform/programdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStackedWidget>

namespace kalamo {

namespace {
int kindFromExtension(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("html") || ext == QLatin1String("htm") || ext == QLatin1String("shtml"))
        return KindHtml;
    if (ext == QLatin1String("js"))
        return KindJavaScript;
    if (ext == QLatin1String("php") || ext == QLatin1String("php3") || ext == QLatin1String("phtml")
        || ext == QLatin1String("inc"))
        return KindPhp;
    if (ext == QLatin1String("css"))
        return KindCss;
    if (ext == QLatin1String("java"))
        return KindJava;
    if (ext == QLatin1String("xml"))
        return KindXml;
    return KindOther;
}

int kindFromCreation(QChar kind)
{
    switch (kind.unicode()) {
    case 'h':
    case 'w': return KindHtml;
    case 'p': return KindPhp;
    case 'j': return KindJavaScript;
    case 'c': return KindCss;
    case 'x': return KindXml;
    case 't': return KindOther;
    default: return KindNone;
    }
}

bool isComponentFile(const QString &path)
{
    for (const char *n : {"Data/htmlhelp.html", "Data/html-kalamo.html", "Data/readme.html"})
        if (QDir::cleanPath(path) == QDir::cleanPath(ProgramDir::file(QString::fromLatin1(n))))
            return true;
    return false;
}
} // namespace

int TfrmMain::UjBetolt(const QString &pathIn, QChar kind, const QString &text, int caret)
{
    QString path = pathIn.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(pathIn).absoluteFilePath());
    if (!path.isEmpty() && isComponentFile(path)) {
        MsgBox::info(fmt(mes(24), {QFileInfo(path).fileName(), QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}));
        if (Page->count() == 0)
            showCentre(startPanel());
        return -1;
    }
    if (!path.isEmpty()) {
        const int open = BevanToltve(path);
        if (open >= 0) {
            Page->setCurrentIndex(open);
            Focus();
            updateStatus();
            return open;
        }
    }
    QByteArray content = newDocumentText(kind);
    auto *page = new DocPage;
    auto *ed = new DocEditor(page);
    if (!path.isEmpty()) {
        const QString shown = QFileInfo(path).fileName();
        pHatter->setText(fmt(mes(25), {shown}));
        statusPanel(3)->setText(fmt(mes(25), {shown}));
        if (QFileInfo::exists(path)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                delete page;
                MsgBox::error(mes(2) + QStringLiteral("\r\n") + path);
                return -1;
            }
            content = f.readAll();
        } else {
            QSaveFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit()) {
                delete page;
                MsgBox::error(mes(2) + QStringLiteral("\r\n") + path);
                return -1;
            }
        }
        ed->setIdentity(path);
        ed->setFileBacked(true);
        ed->setKindCode(kindFromExtension(path));
    } else {
        ed->setIdentity(untitledName());
        ed->setFileBacked(false);
        ed->setKindCode(kindFromCreation(kind));
    }
    if (!text.isEmpty())
        content = text.toUtf8();
    qsizetype caretPos = caret;
    if (path.isEmpty() && (kind == QLatin1Char('h') || kind == QLatin1Char('w'))) {
        const qsizetype at = placeHtmlCaret(content);
        if (at >= 0)
            caretPos = at;
    }
    ed->setBytes(content);
    page->setEditor(ed);
    page->setHighlighterIndex(highlighterForKind(ed->kindCode()));
    const int idx = Page->addTab(page, QFileInfo(ed->identity()).fileName().toLower());
    setupEditor(ed, int(caretPos), kind);
    Page->setCurrentIndex(idx);
    showCentre(Page);
    pHatter->setText(egy(22));
    PageChange();
    updateStatus();
    Focus();
    return idx;
}

void TfrmMain::setupEditor(DocEditor *ed, int caret, QChar)
{
    ed->setDocModified(!ed->fileBacked());
    ed->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ed, &QWidget::customContextMenuRequested, this,
            [this, ed](const QPoint &p) { popHtmlPopup(ed->mapToGlobal(p)); });
    connect(ed, &DocEditor::statusChanged, this, &TfrmMain::editorStatusChanged);
    if (act(QStringLiteral("aWordWrap"))->isChecked())
        ed->setWrapMode(QsciScintilla::WrapWord);
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, (unsigned long)caret);
    ed->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    ToolFalse(ed->kindCode() == KindHtml ? 3 : 2);
}

bool TfrmMain::saveActive()
{
    DocEditor *ed = Html();
    if (!ed)
        return false;
    if (ed->isReadOnly())
        ed->setReadOnly(false);
    if (!ed->fileBacked())
        return saveActiveAs();
    const QString path = ed->identity();
    statusPanel(3)->setText(fmt(egy(83), {QFileInfo(path).fileName()}) + egy(22));
    QSaveFile f(path);
    const QByteArray bytes = ed->bytes();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        MsgBox::error(mes(2) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + f.errorString());
        return false;
    }
    ed->setDocModified(false);
    updateStatus();
    Focus();
    return true;
}

bool TfrmMain::saveActiveAs()
{
    DocEditor *ed = Html();
    if (!ed)
        return false;
    const QString start = ed->fileBacked() ? QFileInfo(ed->identity()).absolutePath()
                                           : ProgramDir::file(QStringLiteral("Projects"));
    const QString chosen = QFileDialog::getSaveFileName(this, QString::fromUtf8("Mentés másként..."), start);
    if (chosen.isEmpty())
        return false;
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const int other = BevanToltve(path);
    if (other >= 0 && HtmlP(other) != ed) {
        MsgBox::warning(fmt(mes(30), {QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}));
        return false;
    }
    ed->setIdentity(path);
    ed->setFileBacked(true);
    return saveActive();
}

} // namespace kalamo
