#pragma once
// The test view as the insertion core sees it: markup typed through the
// commands goes into the shown page while it is in design mode.
#include "editing/insertion.h"

namespace kalamo {

class DocumentManager;
class TestView;

class TestViewPaste : public PreviewPaste
{
public:
    TestViewPaste(TestView &view, DocumentManager &docs);

    bool hasIdleDocument() const override;
    bool editMode() const override;
    // Inserts the markup at the page's selection; the answer comes later,
    // so a failure is reported then and true means the paste was sent.
    bool pasteHtml(const QString &html) override;
    bool editorHidden() const override;
    void putAway() override;
    bool showingTableBuilder() const override;
    void switchOff() override;

private:
    TestView &m_view;
    DocumentManager &m_docs;
};

} // namespace kalamo
