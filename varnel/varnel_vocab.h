#ifndef VARNEL_VOCAB_H
#define VARNEL_VOCAB_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
