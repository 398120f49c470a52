/*
 * The workspace-save panel, and the single SpaceCommands set shared by both workspace panels.
 * Eight option boxes, all checked at first, become a WorkspaceFlags for the save callback. Six
 * reset boxes beside the first six options become a WorkspaceResets that "Alapérték" hands to the
 * reset callback at once, independent of saving. setCurrent must be called before showing the
 * panel to set the name, the old name, the group title and the save button text; the constructor
 * calls it with an empty name, so a panel shown without it offers to create a new workspace.
 */
#include "dialogs/panels/spacesavepanel.h"

#include "core/messages.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

SpaceCommands &spaceCommands()
{
    // A function-local static: one instance for the program, created on first call. Its callbacks
    // stay empty until the workspace part sets them, so each user checks them before calling.
    static SpaceCommands c;
    return c;
}

HostPanel *makeSpaceSavePanel(TfBeker &host)
{
    return new SpaceSavePanel(host);
}

namespace {
// Indices passed to words() for the save button's caption.
constexpr int kWordsOverwrite = 30; // "Felülír"
constexpr int kWordsCreate = 43;    // "Készít"

// Indexed like m_options: entry i names and captions box i, and flags() reads the boxes in this
// same order.
const char *const kOptionNames[8] = {"chk_space1", "chk_space2", "chk_space3", "chk_space4",
                                     "chk_space5", "chk_space6", "chk_space7", "chk_space8"};
const char *const kOptionCaptions[8] = {
    "Betöltött állományok kurzorpozíciói", "Könyvjelzők helyei", "Keresett, cserélt szavak és az ugrások helyei",
    "Eszköztárak pozíciói és láthatósága", "Meglátogatott Internetes szerverek és lapok", "Használt színek",
    "Aktív állomány (a betöltöttek közt)", "A Bal eszköztár állapota"};
} // namespace

SpaceSavePanel::SpaceSavePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pMunka"))
{
    m_nameGroup = new QGroupBox(this);
    m_nameGroup->setObjectName(QStringLiteral("grp_spacename"));
    m_name = new QLineEdit(m_nameGroup);
    m_name->setObjectName(QStringLiteral("edt_spacename"));
    (new QVBoxLayout(m_nameGroup))->addWidget(m_name);

    auto *options = new QGroupBox(QString::fromUtf8("Elmentendő | Visszaállítandó tulajdonságok kiválasztása"), this);
    options->setObjectName(QStringLiteral("grp_spaceoptions"));
    auto *grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QString::fromUtf8("Alapérték"), options), 0, 1, Qt::AlignHCenter);
    // Row 0 holds the "Alapérték" heading, so option i sits in grid row i + 1; the last two
    // options get no reset box.
    for (int i = 0; i < 8; ++i) {
        m_options[i] = new QCheckBox(QString::fromUtf8(kOptionCaptions[i]), options);
        m_options[i]->setObjectName(QString::fromLatin1(kOptionNames[i]));
        m_options[i]->setChecked(true);
        grid->addWidget(m_options[i], i + 1, 0);
        if (i < 6) {
            m_resets[i] = new QCheckBox(options);
            m_resets[i]->setObjectName(QStringLiteral("chk_spacereset%1").arg(i + 1));
            m_resets[i]->setToolTip(QString::fromUtf8("Alapértékre állítás az \"Alapérték\" gombbal"));
            grid->addWidget(m_resets[i], i + 1, 1, Qt::AlignHCenter);
        }
    }
    grid->setColumnStretch(0, 1);
    auto *defaults = namedButton(QStringLiteral("btn_spacedefault"), options, QString::fromUtf8("&Alapérték"));
    defaults->setToolTip(QString::fromUtf8("A bejelölt tulajdonságok alapértékre állítása"));
    // Row 9 is the row after the eighth option; the note fills column 0 beside the button.
    grid->addWidget(defaults, 9, 1);
    auto *note = new QLabel(QString::fromUtf8("Az \"Alapérték\" gomb a jobb oldalt bejelölt tulajdonságokat azonnal "
                                              "alapértékre állítja, akár elmented utána a munkakörnyezetet, akár nem."),
                            options);
    note->setObjectName(QStringLiteral("memo_space"));
    note->setWordWrap(true);
    grid->addWidget(note, 9, 0);

    m_save = namedButton(QStringLiteral("btncreate02"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel02"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_nameGroup);
    layout->addWidget(options, 1);
    addButtonRow(layout, {m_save, cancel});
    connect(m_save, &QPushButton::clicked, this, &SpaceSavePanel::save);
    connect(cancel, &QPushButton::clicked, this, &SpaceSavePanel::cancel);
    connect(defaults, &QPushButton::clicked, this, &SpaceSavePanel::applyResets);
    setPanelSize(QSize(430, 330));
    // Puts the panel in its no-current-workspace state: the name title and the create caption.
    setCurrent(QString());
}

void SpaceSavePanel::setCurrent(const QString &current)
{
    // The startup workspace name is shown and remembered under its display name.
    const QString shown = current == egy(EgyStartupSpace) ? WorkspaceStore::startupDisplayName() : current;
    m_name->setText(shown);
    // Kept apart from the field, so the save callback learns which workspace the possibly edited
    // name replaces.
    m_oldName = shown;
    m_name->setToolTip(shown);
    const bool has = !shown.isEmpty();
    m_nameGroup->setTitle(QLatin1Char(' ') + egy(has ? EgySpaceSaveAs : EgySpaceName) + QLatin1Char(' '));
    // "Készít", or "Felülír" over a current workspace.
    m_save->setText(QLatin1Char('&') + words(has ? kWordsOverwrite : kWordsCreate));
}

WorkspaceFlags SpaceSavePanel::flags() const
{
    WorkspaceFlags f;
    f.carets = m_options[0]->isChecked();
    f.bookmarks = m_options[1]->isChecked();
    f.searched = m_options[2]->isChecked();
    f.toolbars = m_options[3]->isChecked();
    f.visited = m_options[4]->isChecked();
    f.colours = m_options[5]->isChecked();
    f.activeTab = m_options[6]->isChecked();
    f.windowState = m_options[7]->isChecked();
    return f;
}

WorkspaceResets SpaceSavePanel::resets() const
{
    WorkspaceResets r;
    r.carets = m_resets[0]->isChecked();
    r.bookmarks = m_resets[1]->isChecked();
    r.searched = m_resets[2]->isChecked();
    r.toolbars = m_resets[3]->isChecked();
    r.visited = m_resets[4]->isChecked();
    r.colours = m_resets[5]->isChecked();
    return r;
}

void SpaceSavePanel::prepare()
{
    m_name->setFocus();
    // All text selected, so typing replaces the proposed name.
    m_name->selectAll();
}

void SpaceSavePanel::save()
{
    const SpaceCommands &c = spaceCommands();
    if (!c.save)
        return;
    // Surrounding blanks are trimmed before the save; on failure the host stays open with focus
    // back on the name for another try.
    if (c.save(m_name->text().trimmed(), flags(), m_oldName))
        host().closeHost();
    else
        m_name->setFocus();
}

void SpaceSavePanel::applyResets()
{
    const WorkspaceResets r = resets();
    // The resets apply at once, whether or not the workspace is saved afterwards.
    if (spaceCommands().reset)
        spaceCommands().reset(r);
    // All six boxes are cleared even when no reset callback is set.
    for (QCheckBox *b : m_resets)
        b->setChecked(false);
}

} // namespace kalamo
