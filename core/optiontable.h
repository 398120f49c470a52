#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kalamo {

namespace ini {
class Document;
}

// One named option: its bound control, current and default value, the
// options page or tool panel it belongs to, and where it is stored.
struct OptionRow
{
    QString control;
    QString value;
    QString dflt;
    QString page;
    QString section;
    QString key;
};

// The indexed option table.  Rows are numbered from 0 and grow on demand;
// they are never removed.  Controls are found by name in the windows they
// live on: a name starting with "1." on the find window, with "." on the
// main window, any other on the dialog host.  Windows register their root
// widget (children are found by object name) or single controls by name.
class OptionTable
{
public:
    enum Window { Host, Find, Main };

    // Where OBD reads the stored value of section/key.
    using Source = std::function<std::optional<QString>(const QString &section, const QString &key)>;
    void setSource(Source source) { m_source = std::move(source); }

    void clear() { m_rows.clear(); }

    // Defines a row and sets its current value from the store, or the default.
    void OBD(int row, const QString &dflt, const QString &key, const QString &section, const QString &control,
             const QString &page);
    void OBI(int row, int value);
    void OBS(int row, const QString &value);
    void OBB(int row, bool value);

    // Row numbers above 1000 read the default of row - 1000.  A row outside
    // the table reads as "", 0 or false.
    QString OKS(int row) const;
    int OKI(int row) const;
    bool OKB(int row) const;
    // The current value as an integer, or the default when it is not one.
    int OBSzam(int row) const;

    int rowCount() const { return int(m_rows.size()); }
    const OptionRow &row(int r) const { return m_rows.at(r); }

    // Control binding.
    void setWindow(Window w, QWidget *root);
    void registerControl(Window w, const QString &name, QWidget *control);
    QWidget *control(int row) const;

    // Transfers between rows and controls.
    enum SetOptMode : int {
        ValuesToControls = 0,
        DefaultsToPage = 1,     // defaults to the controls of rows whose page is the number pageTag
        ControlsToValues = 2,
        StoreAll = 4,           // every stored row into target
        ToolPanelsToValues = 5, // controls to values for rows of tool panels present on window
    };
    void SetOpt(int mode, int pageTag = -1, QWidget *window = nullptr, ini::Document *target = nullptr);

    // The rows of the editor font (face, size, style bits) shown on the
    // sample label of the options dialog.
    static constexpr int FontNameRow = 18;
    static constexpr int FontSizeRow = 19;
    static constexpr int FontStyleRow = 20;

private:
    bool valid(int row) const { return row >= 0 && row < m_rows.size(); }
    OptionRow &grow(int row);
    static Window windowOf(const QString &control, QString *bareName);
    QWidget *findInWindow(Window w, const QString &name) const;
    void valueToControl(int row, const QString &value);
    std::optional<QString> controlValue(int row, bool withCombos) const;
    void updateFontSample(bool fromDefaults, bool onlyPage, int pageTag);
    void fontFromSample(QWidget *label);

    QList<OptionRow> m_rows;
    Source m_source;
    QPointer<QWidget> m_roots[3];
    QHash<QString, QPointer<QWidget>> m_registered[3]; // lower-case names
};

} // namespace kalamo
