/* The compiler library's whole interface: C functions, int results
   (0 success, -1 failed, -2 not initialised, -3 no analyzer). */
#ifndef TVCC_H
#define TVCC_H

#if defined(_WIN32)
#define TVCC_EXPORT __declspec(dllexport)
#else
/* Default visibility keeps these functions exported even when the library is built with
   -fvisibility=hidden. */
#define TVCC_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* C linkage leaves parameter types out of the symbol name: a host built against an older signature
   still links, so a changed parameter list must reach each caller together. */
TVCC_EXPORT const char* tvccGetVersion(void);
TVCC_EXPORT int tvccInit(const char* tablePath, const char* baseDir);
TVCC_EXPORT void tvccDeinit(void);
TVCC_EXPORT void tvccClean(const char* projectDir);
TVCC_EXPORT int tvccAquireEvent(char* message, int* code, char* file, int* line, int* column);
TVCC_EXPORT int tvccCompile(const char* projectDir, const char* pouName);
TVCC_EXPORT int tvccComileAll(const char* projectDir);
TVCC_EXPORT int tvccCreateAnalyzer(const char* projectDir);
TVCC_EXPORT int tvccAnalysisIns(const char* pouName, const char* instructionText);

#ifdef __cplusplus
}
#endif

#endif
