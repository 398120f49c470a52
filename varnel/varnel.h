/* varnel: the service library of HTML-Kalamo.
 * Plain C interface; text crosses as zero-terminated UTF-8.  A returned
 * text stays valid until the next call into the library from the same
 * thread: callers copy it at once. */
#ifndef VARNEL_H
#define VARNEL_H

#if defined(VARNEL_BUILD)
#define D_EXPORT __attribute__((visibility("default")))
#else
#define D_EXPORT
#endif

#include "varnel/varnel_profile.h"
#include "varnel/varnel_files.h"
#include "varnel/varnel_vocab.h"

#endif
