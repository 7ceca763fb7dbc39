/* The functions the host calls. On 32-bit x86 they follow the host's register
   convention: the first three pointer-sized arguments in EAX, EDX and ECX, a
   floating-point argument on the stack, removed by the called function. */
#pragma once

#if defined(__i386__)
#define RASTRO_REGISTER __attribute__((regparm(3), stdcall))
#else
#define RASTRO_REGISTER
#endif

#define RASTRO_EXPORT extern "C" __attribute__((visibility("default")))

/* EAX and EDX carry nothing; ECX the connection text (may be null). */
RASTRO_EXPORT void RASTRO_REGISTER DBSyncXE(void *unusedEax, void *unusedEdx, const char *params);
/* The company code, an 8-byte double on the stack. */
RASTRO_EXPORT void RASTRO_REGISTER SetEmpresa(double codigoEmpresa);
/* The low byte of EDX is the modal flag (0 = non-modal). */
RASTRO_EXPORT void RASTRO_REGISTER Ex_F_PontoControleRastreabilidade1(void *unusedEax, unsigned char modal);
RASTRO_EXPORT void RASTRO_REGISTER LibExit(void);
