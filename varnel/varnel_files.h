/* File names, folders, system queries and running a command.
 * Texts are zero-terminated UTF-8.  A returned text stays valid until the
 * next call into the same function from the same thread: copy it at once.
 * None of these functions reports an error: a failure shows as the input
 * returned unchanged, an empty text, or nothing at all. */
#ifndef VARNEL_FILES_H
#define VARNEL_FILES_H

#ifndef D_EXPORT
#if defined(VARNEL_BUILD)
#define D_EXPORT __attribute__((visibility("default")))
#else
#define D_EXPORT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when name is usable as a file name: not empty, not starting with a
 * blank or ".", and holding none of  < > / \ : * ? " |  and none of line
 * feed, carriage return, tab and backspace.  Accented letters and inner
 * blanks are allowed.  NULL is not a usable name; 0 otherwise. */
D_EXPORT int D_ErvenyesFajlNev(const char *name);

/* name with each of  < > / \ : * ? " |  replaced by "_"; every other
 * character (control characters included) stays. */
D_EXPORT const char *D_ErvenyesFajlNevRa(const char *name);

/* The absolute, clean form of an existing path with every symbolic link
 * resolved; the input unchanged when the path does not exist. */
D_EXPORT const char *D_LongFileName(const char *path);

/* There are no short (8.3) names here: the input itself. */
D_EXPORT const char *D_ShortFileName(const char *path);

/* The user's temporary folder (TMPDIR, else /tmp), without a trailing "/". */
D_EXPORT const char *D_TempDir(void);

/* The folder of the system's programs: "/usr/bin". */
D_EXPORT const char *D_WinDir(void);

/* Creates the folder with every missing level above it; errors are swallowed. */
D_EXPORT void D_DirCreate(const char *path);

/* The system version name; always the empty text on this system. */
D_EXPORT const char *D_GetWinVersion(void);

/* Limits of a command run by D_ExecuteCommand / D_ExecuteCommandEx. */
#define D_EXEC_MAX_OUTPUT (16 * 1024 * 1024) /* bytes of standard output kept */
#define D_EXEC_TIMEOUT_MS 30000              /* time-out of D_ExecuteCommand */

/* Bits of the status reported by D_ExecuteCommandEx. */
#define D_EXEC_TRUNCATED 1 /* the output reached D_EXEC_MAX_OUTPUT: cut there, program stopped */
#define D_EXEC_TIMED_OUT 2 /* the program was still running at the time-out: stopped */

/* Runs a command line and returns what it wrote to its standard output (the
 * bytes as written, up to the first zero byte), at most D_EXEC_MAX_OUTPUT
 * bytes.  The line is split into words as a POSIX shell would split it
 * ("..." and '...' quoting, backslash escapes), but no shell runs: there is
 * no expansion of $, `...`, ~ or wildcards, and | ; & < > are ordinary
 * characters.  The first word names the program (looked up in PATH when it
 * holds no "/").  Standard input is empty; standard error is not captured.
 * The program runs in a process group of its own; when its output reaches
 * the limit, or when it (or anything it started that still holds its output)
 * is still running after timeoutMs milliseconds (D_EXEC_TIMEOUT_MS when
 * timeoutMs <= 0), the whole group is stopped and the output read so far is
 * returned.  *status (when status is not NULL) gets the D_EXEC_ bits that
 * apply, 0 when the program ended by itself.
 * The empty text when the line is empty, has an unclosed quote, or the
 * program cannot be started. */
D_EXPORT const char *D_ExecuteCommandEx(const char *commandLine, int timeoutMs, int *status);

/* D_ExecuteCommandEx(commandLine, D_EXEC_TIMEOUT_MS, NULL). */
D_EXPORT const char *D_ExecuteCommand(const char *commandLine);

#ifdef __cplusplus
}
#endif

#endif
