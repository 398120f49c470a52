#pragma once
// The link checker and its result panel in the main window: the panel below
// the documents, the settings and download panels of the dialog host, the
// browser tabs and the status bar.
class QSplitter;

namespace kalamo {

class LinkChecker;
class ResultPanel;
class TfrmMain;

// Makes the result panel (added to `bottom`, the splitter below the
// documents, and handed to the test view's element inspector) and the link
// checker, and connects their commands.
LinkChecker *makeLinkChecker(TfrmMain &window, QSplitter *bottom, ResultPanel **panel);

} // namespace kalamo
