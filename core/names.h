#pragma once
// Names of the numbered things the program stores and shows: option-table
// rows, program option bytes and the message-table lines the code uses.
// The numbers are those of the stored files and tables and never change.

namespace kalamo {

// Rows of the option table (defaults and storage in core/settings.cpp).
enum OptionRowName : int {
    OptMarginVisible = 0,
    OptMarginLineNumbers = 1,
    OptMarginFromZero = 2,
    OptMarginLeadingZeros = 3,
    OptMarginDigits = 4,
    OptMarginColour = 5,
    OptAlert = 6,         // warning and confirmation boxes
    OptBrowse = 7,
    OptLeftHide = 8,
    OptShell = 9,
    OptWebPages = 10,
    OptBrowserMenu = 11,
    OptWrap = 12,
    OptDynamic = 13,
    OptGroupUndo = 14,
    OptCommonBackground = 15,
    OptCommonBackgroundColour = 16,
    OptColouring = 17,    // syntax colouring on
    OptFontName = 18,
    OptFontSize = 19,
    OptFontStyle = 20,
    OptUndoLimit = 21,
    OptTips = 22,
    OptFindCase = 24,
    OptFindWhole = 25,
    OptFindAll = 26,
    OptFindDown = 27,
    OptStartMode = 28,
    OptSpellJump = 29,
    OptSpellMode = 30,
    OptTempFile = 31,
    OptAutoReplace = 39,
    OptAutoReplaceChar = 40,
    OptScriptPack = 41,
    OptScriptAlign = 42,
    OptTimeOut = 43,
    OptFileHistory = 46,  // the file manager's history boxes keep visited folders
    OptFileHistoryShort = 47,
    OptFileAutoRefresh = 48,
    OptFileConfirm = 49,  // the file manager asks before moving and deleting
    OptReopenCount = 50,
    OptFontColour = 51,
    OptFindRegex = 52,    // the find panel's "Reguláris kifejezés"
    OptLivePreview = 53,  // the live test view beside the editor
    OptSpellAsYouType = 54, // misspelt words of the shown lines underlined
    OptFtpCaFile = 60,    // certificates the FTP window trusts for TLS (empty: the system's)
    OptSpellRegions = 70,   // the spelling panel's exclusion marks, one "1"/"0" each
    OptUpdateSite = 71,     // the download centre's update service (https; http only on this machine)
    OptUpdateKey = 72,      // the public key (base64 Ed25519) the component archives are signed with
    OptActTip = 23,         // the tip shown last (the tips window)
    OptMakerMail = 73,      // the maker's address for reports and suggestions
    OptExampleHost = 74,    // the example host of the ping and domain prompts
    OptAboutAuthor = 75,    // the about box's author line
    OptAboutCredits = 76,   // the about box's credits: "editor address|FTP engine address"
};

// Program option bytes 1..30 (Program/Options[n]).
enum ProgramOptionByte : int {
    ByteRunPreparation = 1,   // 1 temporary file, 2 ask to save first, 3 save first
    ByteInsertionBoxes = 3,   // information and confirmation boxes of insertion commands
    ByteGroupUndo = 8,
    ByteTagRecognition = 9,   // tag recognition when selecting
    ByteStartInDocumentFolder = 11,
    ByteKeypad5 = 12,
    ByteTableView = 13,
    ByteSafeTagModification = 14,
    BytePopupAfterLt = 15,    // the insert list pops up after "<"
    ByteRegistered = 17,      // "Open with" registration done
    ByteHostPage = 18,        // the dialog host's page shown again
    ByteWebPagesInside = 19,  // web pages open in a browser tab
    ByteHideLeftForPreview = 21,
};

// Lines of the message tables used by the code (words, egy, mes).
enum WordsLine : int {
    WordsClose = 10,          // "Bezár"
    WordsModified = 13,       // "Módosítva"
    WordsOverwrite = 30,      // "Felülír"
    WordsReopen = 34,         // "Újranyitás"
    WordsInsert = 36,         // "Beszúr"
    WordsUntitled = 37,       // "Névtelen"
    WordsBytes = 60,          // "Bájt"
    WordsDownload = 68,       // "Letöltés"
    WordsSurface = 91,        // "Felület"
    WordsAnalysis = 38,       // "Elemzés"
};

enum EgyLine : int {
    EgyWebTabKeys = 5,
    EgyPleaseWait = 22,       // "Kis türelmet..."
    EgyTemplateHint = 37,
    EgyProgramSettings = 51,
    EgyExitSaveFailed = 55,
    EgyHtmlGuide = 71,
    EgyWizards = 72,
    EgyAbout = 73,
    EgyCloseNamed = 74,       // "%s bezárása"
    EgySaving = 83,           // "%s mentése folyamatban..."
    EgyAllFiles = 131,        // "Minden állomány%s"
    EgyBrowserMenuHint = 132,
    EgyNormalMode = 133,
    EgySwitchingTo = 144,     // "%s betöltése folyamatban."
    EgyOpenError = 155,       // "Hiba a megnyitáskor %s:"
    EgyReopenMenu = 157,
    EgyRtfFile = 170,
    EgyWebDocument = 171,
    EgyStyleCheck = 193,      // "Stílus ellenőrzés"
    EgyHtmlCheck = 196,       // "HTML ellenőrzés"
    EgyOnlineHelp = 214,
    EgyStartupSpace = 212,    // "Indítási munkakörnyezet"
    EgySpaceName = 18,        // "A munkakörnyzet neve (állománynév)"
    EgySpaceSaveAs = 19,      // "Munkakörnyezet mentése más néven"
    // Captions of the element dialogs.
    EgyFontCaption = 56,      // "Formázott szöveg készítése"
    EgyFontModify = 57,
    EgyImageCaption = 41,     // "Kép beszúrása"
    EgyImageModify = 58,
    EgyLinkCaption = 42,      // "Hivatkozás készítése"
    EgyLinkModify = 59,
    EgyAnchorRename = 60,     // "Horgonynév megváltoztatása"
    EgyAnchorLinkModify = 61, // "A horgony címének megváltoztatása"
    EgyLineCaption = 43,      // "Vonal beszúrása"
    EgyLineModify = 62,
    EgyMarqueeCaption = 44,
    EgyMarqueeModify = 63,
    EgyEmailCaption = 45,     // "E-mail hivatkozás elhelyezése"
    EgyEmailModify = 64,
    EgyAnchorCaption = 46,    // "Horgony elhelyezése"
    EgyJumpCaption = 47,      // "Horgonyra ugrás"
    EgyBlinkCaption = 48,
    EgyBodyModify = 50,       // "Dokumentumtörzs beállításainak módosítása"
    EgyNewWebSite = 100,      // "Új webhely készítése"
    EgyDocProperties = 69,    // "A dokumentum tulajdonságai"
    EgyCommentCaption = 114,  // "Megjegyzés beszúrása"
    EgyManageReopen = 215,
    EgyTipsCaption = 70,      // "Hasznos tippek és információk"
    EgyMailBug = 121,         // the bug report mail's subject and body
    EgyMailIdea = 122,        // the suggestion mail's subject and body
    EgyPageSource = 145,      // "A dokumentum eredeti forrása"
    EgyPingPrompt = 146,
    EgyHtmlTutorial = 151,    // "A programhoz mellékelt Html-tananyag"
    EgyDomainPrompt = 213,
};

enum MesLine : int {
    MesKeepExisting = 1,      // "A megadott néven már létezik állomány!..."
    MesFailed = 2,            // "A művelet nem sikerült!"
    MesNoSpaces = 14,         // "Nem találtam rögzített munkakörnyezet-állományt..."
    MesNameTaken = 15,        // "A megadott név érvénytelen, vagy foglalt!%sVálassz másikat!"
    MesNoStartupSpace = 16,   // "Nem található a legutolsó Munkakörnyezetet tartalmazó állomány..."
    MesDeletedOutside = 8,
    MesChangedOutside = 9,
    MesArgumentNotFound = 20,
    MesRecentNotFound = 21,
    MesSaveFailed = 23,       // "Nem sikerült a következő állomány(ok) mentése:"
    MesComponentFile = 24,
    MesLoading = 25,          // "%s betöltése..."
    MesNotFoundAt = 26,
    MesFileNotSaved = 46,     // "Nem sikerült menteni az állományt.%sValószínűleg ..."       // "Az állomány(ok) nem található(ak) a következő helyen:"
    MesNeedWebSite = 12,      // "A művelet előtt létre kell hoznod egy webhelyet."
    MesUnderDevelopment = 33, // "Fejlesztés alatt."
    MesInvalidName = 10,      // "A megadott név érvénytelen!"
    MesWebSiteExists = 11,    // "Ilyen nevű webhely már létezik, ...%sSzeretnéd megtekinteni ..."
    MesDeleteSelected = 74,   // "Valóban törölni szeretnéd a kijelölt elemet?"
    MesChooseOne = 95,        // "Legalább egy elemet válassz ki a listából."
    MesNoHelp = 55,           // "Elnézését kérjük, de az aktuális ablakról nem érhető el leírás.%s..."
    MesAlreadyOpen = 30,
    MesSaveChanges = 38,
    MesTableExitSave = 39,      // "A Táblázatszerkesztőben lévő táblázat megváltozott. Kilépés előtt ..."
    MesTableExitSaveNamed = 40, // the same with the table's file name
    MesReadOnlyFile = 43,
    MesFirstRunFailed = 50,
    MesFolderMissing = 71,
    MesConfirm = 90,
    MesFieldValue = 92,
    MesRequired = 105,
    MesNotStandard = 106,
    MesTutorialMissing = 37,  // "A programhoz mellékelt HTML-tananyag jelenleg nem érhető el..."
    MesComponentMissing = 49, // "A választott programösszetevő jelenleg nem érhető el...%s..."
    MesShowSaved = 96,        // "Szeretnéd megjeleníteni az elmentett állományt?"
    MesDeleteLink = 97,       // "Szeretnéd törölni a következő hivatkozást?"
};

} // namespace kalamo
