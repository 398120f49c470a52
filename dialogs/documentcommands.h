#pragma once
#include "core/actions.h"

#include <QList>

namespace kalamo {

class DocumentManager;
class EditingHub;
class LinkCheckPanel;
class LinkDownloadPanel;
class TfBeker;

// The commands of the small site and document panels: new web site, file
// templates, comment, line ends, document properties, link-check settings.
const QList<ActionDef> &documentPanelActionDefs();

// mi_properties: asks to save an unsaved or modified document first, then
// shows the document properties panel of the active document's file.
void documentProperties(TfBeker &host);
// mi_otherpatterns: the file-template panel; a chosen template opens as a
// new document holding exactly the template's bytes.
void newFromTemplate(TfBeker &host, const QString &caption);

// The link-check settings panel (mi_linkcontrol runs the checker with
// them): the panel once confirmed with a mode, nullptr when cancelled or
// without an active document.
LinkCheckPanel *askLinkCheck(TfBeker &host, const QString &caption);
// The download panel of the linked files, an empty folder box showing
// `defaultFolder`: the panel once confirmed, else nullptr.
LinkDownloadPanel *askLinkDownload(TfBeker &host, const QString &defaultFolder);

// Connects the commands above and the comment panel of mi_comment.
void connectDocumentPanelCommands(ActionTable &actions, TfBeker &host);

} // namespace kalamo
