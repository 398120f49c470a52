/* Profile (INI) files, numbered lists, option lines, numbers and separators.
 *
 * Profile files: sections and keys are compared without case; when a key
 * occurs more than once the first one wins; a value is the rest of its line
 * after the first "=", returned whole.  Files are read as UTF-8 (a byte order
 * mark is skipped), or as Windows-1250 when they are not valid UTF-8, with
 * CR LF, LF or CR line ends; they are written as UTF-8 with CR LF, through a
 * temporary file and a rename, so a failed write leaves the old file as it was.
 *
 * Texts are zero-terminated UTF-8.  A returned text stays valid until the
 * next call into the library from the same thread. */
#ifndef VARNEL_PROFILE_H
#define VARNEL_PROFILE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Writes value under section/key of the file, creating file, section and key
 * as needed.  Returns NULL on success, or the error text
 * "Unable to write to <file>" when the file could not be written (the old
 * file is then left as it was). */
D_EXPORT const char *D_IniBeS(const char *file, const char *section, const char *key,
                              const char *value);

/* Reads section/key of the file, or dflt when the file, section or key is
 * missing (NULL when dflt is NULL and the value is missing). */
D_EXPORT const char *D_IniKiS(const char *file, const char *section, const char *key,
                              const char *dflt);

/* Writes line i of list (lines separated by CR LF; LF alone also separates)
 * as prefix + i for every line; keys with higher numbers stay as they are.
 * One write of the file.  Returns NULL or the error text as D_IniBeS. */
D_EXPORT const char *D_IniBeLista(const char *file, const char *section, const char *prefix,
                                  const char *list);

/* Reads the numbered list prefix + "0", prefix + "1", ... up to the first
 * missing key (empty values in between are kept as empty lines); an empty or
 * missing first entry gives an empty list.  The lines joined by CR LF,
 * without a line break after the last one. */
D_EXPORT const char *D_IniKiLista(const char *file, const char *section, const char *prefix);

/* A caller-owned list of text lines (option i on line i).  The caller
 * adapts its own list: count() lines, get(i) the text of line i (valid until
 * the next call on the list), set(i, text) replaces line i, append(text)
 * adds a line at the end. */
typedef struct D_OptList
{
    void *ctx;
    int (*count)(void *ctx);
    const char *(*get)(void *ctx, int index);
    void (*set)(void *ctx, int index, const char *text);
    void (*append)(void *ctx, const char *text);
} D_OptList;

/* Setters: nothing happens when list is NULL.  While the list has fewer than
 * index lines, lines of one blank " " are appended; then line index is
 * replaced, or appended when the count equals index. */
D_EXPORT void D_OptBeI(const D_OptList *list, unsigned short index, int value);
D_EXPORT void D_OptBeS(const D_OptList *list, unsigned short index, const char *value);
D_EXPORT void D_OptBeB(const D_OptList *list, unsigned short index, int value);

/* Line index as an integer (D_SzamAlap syntax); 0 when the list is NULL, the
 * index is not below the count, or the line is not a number. */
D_EXPORT int D_OptKiI(const D_OptList *list, unsigned short index);
/* Line index, or NULL when the list is NULL or the index is not below the
 * count (the caller then keeps its own value). */
D_EXPORT const char *D_OptKiS(const D_OptList *list, unsigned short index);
/* 1 when line index is anything but "0"; 0 for "0", a NULL list or an index
 * not below the count. */
D_EXPORT int D_OptKiB(const D_OptList *list, unsigned short index);

/* 1 and *result set when the whole text is an integer: optional leading
 * blanks, optional sign, decimal digits, or hexadecimal digits after "$",
 * "x", "X", "0x" or "0X".  0 and *result untouched otherwise. */
D_EXPORT int D_SzamAlap(const char *text, int *result);

/* 1 for the separator characters: codes 0 to 31 and  space , . / : ; < = > ? \ ;
 * 0 for every other character. */
D_EXPORT int D_Seps(unsigned char c);

#ifdef __cplusplus
}
#endif

#endif
