#pragma once
#include <QColor>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QsciScintilla;

namespace kalamo {

class InsertionCore;

// The element commands (font, image, link, line, marquee, body), as tag
// attribute editing calls them: `tag` is "font", "img", "a", "hr",
// "marquee" or "body"; `mode` 0 inserts a new element, 1 modifies the
// selected tag with `values` (the recognised values in their fixed order;
// empty in insert mode).  The body command always runs in mode 1.
class ElementCommands
{
public:
    virtual ~ElementCommands() = default;
    virtual void run(const QString &tag, int mode, const QStringList &values) = 0;
};

// Post-editing of the selection: recognising a tag, a colour code or a
// quoted value under the caret and handing it to the matching command.
class PostEditor : public QObject
{
    Q_OBJECT
public:
    explicit PostEditor(InsertionCore &core, QObject *parent = nullptr);

    void setElementCommands(ElementCommands *c) { m_elements = c; }
    ElementCommands *elementCommands() const { return m_elements; }

    // Tag recognition on selection (program option byte 9) and safe tag
    // modification (byte 14); both read the settings unless replaced.
    std::function<bool()> recognitionOn;
    std::function<bool()> safeModification;
    // The colour chooser: the chosen colour, or nothing when cancelled.
    // Opens QColorDialog unless replaced (tests answer it).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColour;

    // UtolagSzerkesztes: post-edits the selection of the insertion target.
    void utolagSzerkesztes();
    // TAGmodosit: post-edits the selected tag when it is a whole `name`
    // tag in the document editor, otherwise runs the element command for
    // `name` in insert mode.
    void tagModosit(const QString &name);

    // The known-attribute list and the recognised values of the last
    // recognition (they live until the next post-edit).
    QStringList &knownAttributes() { return m_known; }
    const QStringList &recognisedValues() const { return m_values; }

    // The pending extra attributes of the target's selected tag, derived
    // from the known-attribute list; what the dialog host does when shown.
    void derivePendingAttributes();

private:
    QsciScintilla *targetEditor() const;

    InsertionCore &m_core;
    ElementCommands *m_elements = nullptr;
    QStringList m_known;
    QStringList m_values;
};

} // namespace kalamo
