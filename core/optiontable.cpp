/*
 * Keeps a numbered table of options, each row holding a default, a current value, a stored
 * section/key, a bound control name and a page, and moves values between rows, widgets and an ini
 * document. OBD defines a row and pulls its stored value through the source callback; OBS, OBI and
 * OBB overwrite current values; OKS, OKI, OKB and OBSzam read them, with row + 1000 reading the
 * default instead. A control name is tied to one of three windows by its prefix, then looked up
 * first among controls registered under a lower-case name and then case-insensitively under that
 * window's root. SetOpt runs whole-table transfers, and the three font rows skip the generic
 * per-control transfer and go through the sample label instead.
 */
#include "core/optiontable.h"
#include "varnel/profile_core.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

namespace kalamo {

namespace {

// Writes `value` only when the whole string parses as base 10, so callers can pass nullptr just to
// test; SetOpt uses it to tell numeric options-page tags from tool-panel names.
bool isDecimal(const QString &s, int *value)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

// Tries the root itself, then Qt's exact-name search, then a case-insensitive walk over every
// descendant; the empty-name guard stops "" from matching the first unnamed widget.
QWidget *findChildNamed(QWidget *root, const QString &name)
{
    if (!root || name.isEmpty())
        return nullptr;
    if (root->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return root;
    if (auto *w = root->findChild<QWidget *>(name))
        return w;
    // Control names are not case-sensitive.
    const auto all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

} // namespace

// Appends empty rows until `row` exists, so defining row 75 on an empty table creates rows 0 to
// 75, the gaps with empty strings; callers reject negative rows first.
OptionRow &OptionTable::grow(int row)
{
    while (m_rows.size() <= row)
        m_rows.append(OptionRow());
    return m_rows[row];
}

void OptionTable::OBD(int row, const QString &dflt, const QString &key, const QString &section,
                      const QString &control, const QString &page)
{
    if (row < 0)
        return;
    OptionRow &r = grow(row);
    r.dflt = dflt;
    r.key = key;
    r.section = section;
    r.control = control;
    r.page = page;
    // The store is asked only when a source is set and both section and key are non-empty; a
    // nullopt answer or no lookup leaves the default as the current value.
    std::optional<QString> stored;
    if (m_source && !section.isEmpty() && !key.isEmpty())
        stored = m_source(section, key);
    r.value = stored.value_or(dflt);
}

void OptionTable::OBI(int row, int value)
{
    // Stored as decimal text, e.g. 12 becomes "12".
    OBS(row, QString::number(value));
}

void OptionTable::OBS(int row, const QString &value)
{
    if (row < 0)
        return;
    grow(row).value = value;
}

void OptionTable::OBB(int row, bool value)
{
    // Flags are kept as "1"/"0", the form valueToControl and OKB test for.
    OBS(row, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString OptionTable::OKS(int row) const
{
    // OKS(1018) gives row 18's default; row 1000 itself is not offset and reads its own current
    // value.
    if (row > 1000)
        return valid(row - 1000) ? m_rows[row - 1000].dflt : QString();
    return valid(row) ? m_rows[row].value : QString();
}

int OptionTable::OKI(int row) const
{
    // An empty or non-integer value reads as 0.
    return ini::parseInt(OKS(row)).value_or(0);
}

bool OptionTable::OKB(int row) const
{
    const bool inside = row > 1000 ? valid(row - 1000) : valid(row);
    // Any value other than "0" is true, so a defined row with an empty value reads true; only a
    // row outside the table reads false.
    return inside && OKS(row) != QLatin1String("0");
}

int OptionTable::OBSzam(int row) const
{
    // Falls back to the default when the current value is not an integer: value "abc" with default
    // "5" gives 5; both unparsable give 0.
    if (auto v = ini::parseInt(OKS(row)))
        return *v;
    const int base = row > 1000 ? row - 1000 : row;
    return ini::parseInt(valid(base) ? m_rows[base].dflt : QString()).value_or(0);
}

void OptionTable::setWindow(Window w, QWidget *root)
{
    m_roots[w] = root;
}

void OptionTable::registerControl(Window w, const QString &name, QWidget *control)
{
    m_registered[w].insert(name.toLower(), control);
}

// "1.Foo" gives Find and "Foo", ".Foo" gives Main and "Foo", anything else Host unchanged;
// bareName must not be null.
OptionTable::Window OptionTable::windowOf(const QString &control, QString *bareName)
{
    if (control.startsWith(QLatin1String("1."))) {
        *bareName = control.mid(2);
        return Find;
    }
    if (control.startsWith(QLatin1Char('.'))) {
        *bareName = control.mid(1);
        return Main;
    }
    *bareName = control;
    return Host;
}

QWidget *OptionTable::findInWindow(Window w, const QString &name) const
{
    // A registered control wins over the root search; an entry whose widget has been destroyed
    // (null QPointer) falls through to the search.
    if (auto it = m_registered[w].constFind(name.toLower()); it != m_registered[w].constEnd() && *it)
        return it->data();
    return findChildNamed(m_roots[w].data(), name);
}

QWidget *OptionTable::control(int row) const
{
    if (!valid(row) || m_rows[row].control.isEmpty())
        return nullptr;
    QString name;
    const Window w = windowOf(m_rows[row].control, &name);
    return findInWindow(w, name);
}

void OptionTable::valueToControl(int row, const QString &value)
{
    // control() returns null for rows out of range or without a control name, so such rows are
    // silently skipped.
    QWidget *c = control(row);
    if (!c)
        return;
    // Only "1" checks; any other text unchecks. Non-checkable group boxes and unlisted widget
    // types are left alone.
    const bool on = value == QLatin1String("1");
    if (auto *g = qobject_cast<QGroupBox *>(c)) {
        if (g->isCheckable())
            g->setChecked(on);
    } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
        b->setChecked(on);
    } else if (auto *e = qobject_cast<QLineEdit *>(c)) {
        e->setText(value);
    } else if (auto *s = qobject_cast<QSpinBox *>(c)) {
        // A non-integer value keeps the spin box's current value, while a combo box gets -1, no
        // selection.
        s->setValue(ini::parseInt(value).value_or(s->value()));
    } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
        cb->setCurrentIndex(ini::parseInt(value).value_or(-1));
    }
}

// Inverse of valueToControl; nullopt tells the caller to keep the row's value. withCombos false
// leaves combo boxes out.
std::optional<QString> OptionTable::controlValue(int row, bool withCombos) const
{
    QWidget *c = control(row);
    if (!c)
        return std::nullopt;
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    if (auto *g = qobject_cast<QGroupBox *>(c))
        return g->isCheckable() ? std::optional<QString>(flag(g->isChecked())) : std::nullopt;
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        return flag(b->isChecked());
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text();
    if (auto *s = qobject_cast<QSpinBox *>(c))
        return QString::number(s->value());
    if (auto *cb = qobject_cast<QComboBox *>(c); cb && withCombos)
        return QString::number(cb->currentIndex());
    return std::nullopt;
}

// Sets the sample label's font from the font rows (current values or
// defaults) and shows face and size on it.
void OptionTable::updateFontSample(bool fromDefaults, bool onlyPage, int pageTag)
{
    // control() yields a widget only for a valid row, so m_rows[FontNameRow] below is in range.
    auto *label = qobject_cast<QLabel *>(control(FontNameRow));
    if (!label)
        return;
    int page = -1;
    // With onlyPage the font is reset only if the font row's page is the decimal pageTag; the
    // caption is refreshed either way.
    const bool applies = !onlyPage || (isDecimal(m_rows[FontNameRow].page, &page) && page == pageTag);
    if (applies) {
        const int base = fromDefaults ? 1000 : 0;
        QFont f = label->font();
        f.setFamily(OKS(base + FontNameRow));
        // A missing or non-integer size gives 10, and a size of 0 or less keeps the label's own
        // size.
        const int size = ini::parseInt(OKS(base + FontSizeRow)).value_or(10);
        if (size > 0)
            f.setPointSize(size);
        // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out; 5 means bold and underlined.
        const int style = ini::parseInt(OKS(base + FontStyleRow)).value_or(0);
        f.setBold(style & 1);
        f.setItalic(style & 2);
        f.setUnderline(style & 4);
        f.setStrikeOut(style & 8);
        label->setFont(f);
    }
    label->setText(label->font().family() + QStringLiteral(", ") + QString::number(label->font().pointSize()));
}

void OptionTable::fontFromSample(QWidget *w)
{
    auto *label = qobject_cast<QLabel *>(w);
    // Needs the table to reach the style row, since the three OBS/OBI calls would otherwise grow
    // it.
    if (!label || m_rows.size() <= FontStyleRow)
        return;
    const QFont f = label->font();
    OBS(FontNameRow, f.family());
    OBI(FontSizeRow, f.pointSize());
    // Same bit layout as updateFontSample: bold italic gives 3.
    OBI(FontStyleRow, (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0));
    label->setText(f.family() + QStringLiteral(", ") + QString::number(f.pointSize()));
}

void OptionTable::SetOpt(int mode, int pageTag, QWidget *window, ini::Document *target)
{
    // The font rows are set through the sample label, not through their own controls.
    const bool hasFontRows = m_rows.size() > FontStyleRow;
    const auto isFontRow = [](int r) { return r >= FontNameRow && r <= FontStyleRow; };
    switch (mode) {
    case ValuesToControls:
        for (int r = 0; r < m_rows.size(); ++r) {
            if (!isFontRow(r))
                valueToControl(r, m_rows[r].value);
        }
        if (hasFontRows)
            updateFontSample(false, false, pageTag);
        break;
    case DefaultsToPage:
        for (int r = 0; r < m_rows.size(); ++r) {
            int page = -1;
            // Only rows whose page is a number equal to pageTag get their defaults.
            if (!isFontRow(r) && isDecimal(m_rows[r].page, &page) && page == pageTag)
                valueToControl(r, m_rows[r].dflt);
        }
        if (hasFontRows)
            updateFontSample(true, true, pageTag);
        break;
    case ControlsToValues:
        for (int r = 0; r < m_rows.size(); ++r) {
            if (isFontRow(r))
                continue;
            if (auto v = controlValue(r, true))
                m_rows[r].value = *v;
        }
        if (hasFontRows)
            fontFromSample(control(FontNameRow));
        break;
    case StoreAll:
        if (!target)
            break;
        // Only rows with both section and key are written, the same rows OBD reads from the
        // source.
        for (const OptionRow &r : std::as_const(m_rows)) {
            if (!r.section.isEmpty() && !r.key.isEmpty())
                target->setValue(r.section, r.key, r.value);
        }
        break;
    case ToolPanelsToValues:
        if (!window)
            break;
        for (int r = 0; r < m_rows.size(); ++r) {
            const QString &page = m_rows[r].page;
            // Rows with a numeric page belong to the options dialog; here only rows whose page
            // names a widget found under `window` are read, combo boxes excluded.
            if (page.isEmpty() || isDecimal(page, nullptr) || !findChildNamed(window, page))
                continue;
            if (auto v = controlValue(r, false))
                m_rows[r].value = *v;
        }
        break;
    default:
        break;
    }
}

} // namespace kalamo
