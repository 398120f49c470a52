#pragma once
#include <QColor>
#include <QTabBar>
#include <QTabWidget>

namespace kalamo {

// Owner-drawn document tabs that the user reorders by dragging.
class DocTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit DocTabBar(QWidget *parent = nullptr);
    // Colours of the selected tab: the editor background and the tag-name colour.
    void setSelectedColours(const QColor &back, const QColor &text);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_back = Qt::black;
    QColor m_text = QColor(166, 202, 240);
};

class DocTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit DocTabWidget(QWidget *parent = nullptr);
    DocTabBar *docTabBar() const { return static_cast<DocTabBar *>(tabBar()); }
};

} // namespace kalamo
