#ifndef VARNEL_FILES_H
#define VARNEL_FILES_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
