#pragma once
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace kalamo {

class ColourField;

// pFont: formatted text (face, size, colour, styles, text).
class FontPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit FontPanel(TfBeker &host);

    // Insert mode shows the remembered face, size, colour and styles and
    // `selection` as the text; modify mode clears and disables the styles
    // and the text.  Both clear the markers.
    void beginInsert(const QString &selection);
    void beginModify();
    bool modifyMode() const { return m_modify; }

    // The face list: an unknown face goes to the top (replacing an earlier
    // unknown one unless the top entry is "Arial"); the empty text selects
    // the empty entry.
    void putFaceOnTop(const QString &face);
    void selectFace(const QString &face);
    void putSizeOnTop(const QString &size);
    void selectSize(const QString &size);
    void setColour(const QString &colour, bool isName);
    bool faceMarker() const { return m_faceMarker; }
    void setFaceMarker(bool on) { m_faceMarker = on; }

    // What the fields say now, and the insert action.
    FontFields fields() const;
    void insert();

    QComboBox *faceList() const { return m_face; }
    QComboBox *sizeList() const { return m_size; }
    ColourField *colourField() const { return m_colour; }
    QPlainTextEdit *textField() const { return m_text; }
    QCheckBox *styleBox(int i) const { return m_styles[i]; }

    void prepare() override;
    void defaultAction() override { insert(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePreview();
    void remember();

    QComboBox *m_face;
    QComboBox *m_size;
    ColourField *m_colour;
    QCheckBox *m_styles[5]; // line breaks, bold, italic, underline, strike
    QPlainTextEdit *m_text;
    QGroupBox *m_previewGroup;
    QLabel *m_preview;
    QColor m_previewBackground = Qt::white;
    bool m_modify = false;
    bool m_faceMarker = false;
    bool m_nameMarker = false;
    struct Remembered
    {
        QString face = QStringLiteral("Arial");
        QString size = QStringLiteral("3");
        QString colour = QStringLiteral("000000");
        bool styles[5] = {false, false, false, false, false};
    } m_remembered;
};

} // namespace kalamo
