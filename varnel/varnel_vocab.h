/* The HTML vocabulary and the small conversions the editor needs, the web-help
 * lists and help-page look-up.
 * Texts are zero-terminated UTF-8 unless said otherwise.  A returned text
 * stays valid until the next call into the same function from the same
 * thread: copy it at once.
 * Lists come as one text whose lines each end with CR LF ("\r\n"). */
#ifndef VARNEL_VOCAB_H
#define VARNEL_VOCAB_H

#ifndef D_EXPORT
#if defined(VARNEL_BUILD)
#define D_EXPORT __attribute__((visibility("default")))
#else
#define D_EXPORT
#endif
#endif

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Fixed lists ---------------------------------------------------- */

/* Tag and attribute pairs whose value is an address, one "tag|attribute" a
 * line: a|href, img|src, link|href, script|src, iframe|src, frame|src,
 * form|action, embed|src, applet|code, base|href, area|href, head|profile,
 * html|xmlns, ins|cite. */
D_EXPORT const char *D_TagPropList(void);

/* The address prefixes "http://", "https://", "ftp://", "www." (four lines). */
D_EXPORT const char *D_WebAddress(void);

/* The character sets offered for a page's meta charset: the name padded to a
 * column, then a description in angle brackets.  The name is the text before
 * the first blank. */
D_EXPORT const char *D_CharsetList(void);

/* The font faces offered in font dialogs; the last line is a single blank. */
D_EXPORT const char *D_FontList(void);

/* A one-line list whose only line is a single blank: " \r\n". */
D_EXPORT const char *D_Text(void);

/* ---- External pages ------------------------------------------------- *
 * The host of every external page is a setting.  D_PageHost gives the
 * built-in host of a page (the default for the setting); D_Pages builds the
 * page's address from a host.  A host may be given as "name" (https is used)
 * or with its scheme ("http://name"); a trailing "/" is dropped.
 * "%s" in an address is a placeholder the caller fills in order.
 *
 *  0 HTML reference site            20 image viewer           33 search-engine submission
 *  1 web search engine              21 SFTP/FTP client        34 add a site to a search engine
 *  2 W3C                            22 clipboard tool (maker) 35 another submission page
 *  3 web tutorial site              23 button maker download  36 advanced image search
 * 10 CSS validator, text input      24 other button maker     37 none (empty)
 * 11 CSS validator start page       30 program home page      38 WHOIS look-up (%s: domain)
 * 12 HTML validator                 31 web-hosting sign-up    39 web search (%s: words)
 *                                   32 e-mail sign-up         40 PHP manual look-up
 * 41 encyclopedia article (%s)      42 search on the W3C site 43 search on the tutorial site
 *
 * Page 40's host holds the mirror prefix as its own "%s" ("%sphp.net"; the
 * caller fills in a prefix with its dot, such as "hu2.", or ""), so its
 * address has three placeholders: mirror, pattern, language.
 * Pages 42 and 43 name a second site in their query: siteHost, or when NULL
 * or empty the built-in host of page 2 (for 42) or page 3 (for 43); callers
 * that let the user set those hosts pass the same setting here. */

/* The built-in host of a page; the empty text for 37 and unknown numbers. */
D_EXPORT const char *D_PageHost(unsigned number);

/* The address of an external page on host (NULL or empty: the built-in host);
 * the empty text for 37 and unknown numbers. */
D_EXPORT const char *D_Pages(unsigned number, const char *host, const char *siteHost);

/* The program's home page, "https://<host>/" (host NULL or empty: the
 * built-in host of page 30). */
D_EXPORT const char *D_ProgramWebPage(const char *host);

/* ---- Conversions ---------------------------------------------------- */

/* A colour value (red in the low byte, then green, then blue; the top byte
 * is ignored) as six upper-case hexadecimal digits RRGGBB, without "#". */
D_EXPORT const char *D_ColorToHtml(uint32_t colour);

/* An HTML colour text as a colour value.  The text is read in any case with
 * an optional leading "#"; at most six digits are used and a shorter text is
 * padded with "9" ("abc" reads as abc999, "" as 999999).
 * Returns the colour (0 to 0xFFFFFF) and sets *ok to 1; a text holding a
 * character that is not a hexadecimal digit returns -1 and sets *ok to 0.
 * ok may be NULL. */
D_EXPORT int32_t D_HtmlToColor(const char *text, int *ok);

/* File-type code from the extension of the file name (case-insensitive):
 * 1 htm html; 2 png jpg jpeg gif bmp ico emf wmf; 3 js; 4 php php3 phtml inc;
 * 5 css; 6 xml; 7 java; 8 tbl; 0 anything else, no extension or no name. */
D_EXPORT unsigned char D_Tipus(const char *name);

/* Creation-kind letter: "h" htm/html, "j" js, "p" php/php3/phtml/inc, "c" css,
 * "x" xml, "t" anything else. */
D_EXPORT const char *D_Tipus2(const char *name);

/* Font style number <-> style set: bit 0 bold, 1 italic, 2 underline,
 * 3 strike-out; higher bits are dropped. */
D_EXPORT int D_GetStyleFromInt(int style);
D_EXPORT int D_SetStyleFromInt(int number);

/* Byte text in Windows-1250 converted to code page 852 and back.  Both
 * directions are one-to-one for every byte value, so a round trip always
 * gives the original bytes; characters that the other code page lacks are
 * paired with its otherwise unused byte values. */
D_EXPORT const char *D_Ansi2Ascii(const char *text);
D_EXPORT const char *D_Ascii2Ansi(const char *text);

/* ---- Help pages ----------------------------------------------------- *
 * The help is a set of HTML pages shown by the program's own help window.
 * helpFile is either the folder of the pages or the entry page itself (then
 * the other pages lie beside it).  topic names a page relative to that folder,
 * optionally with "#anchor"; a "name::" prefix and a leading "/" are ignored
 * and "\" counts as "/".  An empty topic means the entry page (for a folder:
 * index.html, else index.htm).
 * The result is the page as a file:// address (with the anchor as fragment)
 * for the help window to show; a page that does not exist is named all the
 * same (the help window reports it, as a help viewer does for a missing
 * topic).  NULL when the help file is missing, or the topic names a folder or
 * leads outside the help folder. */
D_EXPORT const char *D_CHMName(const char *helpFile, const char *topic);

/* The numbered help page: D_CHMName with the topic "<number>.html", or
 * "<number>.htm" when only that page exists. */
D_EXPORT const char *D_CHMID(const char *helpFile, unsigned number);

/* ---- Web-help lists --------------------------------------------------- *
 * A web-help file (Data/webhelp.ini) holds one section per help menu, the
 * addresses under the keys "1", "2", "3", ... in list order; the list ends at
 * the first empty or missing key. */

/* The section's addresses as a list; the empty text when key "1" is empty or
 * missing. */
D_EXPORT const char *D_WebHelpGet(const char *file, const char *section);

/* Adds address after the last entry: 1 when added; 0 when it is already in
 * the list (the file is left unchanged), when the address is empty, or when
 * the file could not be written. */
D_EXPORT int D_WebHelpAdd(const char *file, const char *section, const char *address);

/* An empty address clears the section (its list keys are left empty, which
 * ends the list at "1").  Otherwise the address is taken out of
 * the list and the rest is renumbered from "1"; an address not in the list
 * leaves the section as it is.  1 on success, 0 when the file could not be
 * written. */
D_EXPORT int D_WebHelpDel(const char *file, const char *section, const char *address);

#ifdef __cplusplus
}
#endif

#endif
