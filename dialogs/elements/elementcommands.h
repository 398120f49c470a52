#pragma once
#include "editing/postedit.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kalamo {

class HostPanel;
class TfBeker;

// The element commands: each prepares its panel of the dialog host (insert
// or modify mode, caption, the fields from the selection or from the values
// post-editing recognised, warnings about unusual values) and shows it.
// Post-editing reaches the font, image, link, line, marquee and body
// commands through the ElementCommands interface.
class ElementCommandSet : public QObject, public ElementCommands
{
    Q_OBJECT
public:
    explicit ElementCommandSet(TfBeker &host, QObject *parent = nullptr);

    // "font", "img", "a", "hr", "marquee", "body" with mode 0 (insert) or 1
    // (modify the selected tag with `values` in their recognised order).
    void run(const QString &tag, int mode, const QStringList &values) override;

    void FontBe(int mode, const QStringList &values = {});
    void KepBe(int mode, const QStringList &values = {});
    void HivBe(int mode, const QStringList &values = {});
    void VonalBe(int mode, const QStringList &values = {});
    void FenyRekBe(int mode, const QStringList &values = {});
    // The e-mail link; in modify mode the link's href and status-bar text.
    void Email(int mode, const QString &href = QString(), const QString &status = QString());
    void BodyBe(const QStringList &values);
    // mi_blink, aHorgony, aHorgonyra, mi_linkdownload, aKarakter, mi_specchars.
    void blink();
    void anchor();
    void jumpToAnchor();
    void downloadLink();
    void specialCharacter();
    void accentConversion(const QString &caption);

private:
    // The common steps before a command's own: the preview gives way to the
    // editor, the panel becomes the visible one.
    HostPanel *start(const QString &panel, const QString &caption);
    // Shows the host modally, then the focus goes back to the editor.
    void show();
    bool alert() const;
    bool slotOpen() const;
    QString selection() const;
    void collapseSelection();

    TfBeker &m_host;
    // The anchor commands' document: its tab and text when they ran.
    int m_anchorTab = -1;
    QString m_anchorText;
};

} // namespace kalamo
