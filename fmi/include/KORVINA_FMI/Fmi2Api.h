/*
 * Declares the binary boundary between a simulation host and this library. A host hands its
 * callbacks to fmi2Instantiate, gets an opaque handle back and passes that handle to the later
 * calls, which answer mostly with a status and write their results through pointers. Each
 * signature is written once as a plain function type; the same type declares the exported function
 * and, with a star added (fmi2DoStepTYPE *), the pointer a host fills when it looks the function
 * up by name. Enumerator values, member order and argument types are part of the compiled
 * contract, so changing one breaks hosts that are already built.
 */
#ifndef KORVINA_FMI_Fmi2ApiH
#define KORVINA_FMI_Fmi2ApiH

/*	The C interface of an FMI 2.0 component: basic types, the callback and event-info records,
	the 44 entry points (25 common, 10 model-exchange and 9 co-simulation functions) and one
	function-pointer type per entry point for hosts that load the library at run time.

	Struct layout follows the FMI 2.0 definitions; the records are packed to 8 bytes so that
	hosts built with other settings see the same layout.
*/

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define FMI2_Export __declspec(dllexport)
#else
/* Keeps the entry points in the dynamic symbol table even when the library is built with hidden
   visibility; without it a lookup by name would not find them. */
#define FMI2_Export __attribute__((visibility("default")))
#endif

/* ---- Basic types ---- */

typedef void *			fmi2Component;
/* The host's own pointer, handed back to it as the first argument of the logger and of
   stepFinished. */
typedef void *			fmi2ComponentEnvironment;
typedef void *			fmi2FMUstate;
/* Identifies a variable only together with its base type: the same number may name one variable in
   the real functions and another in the string functions. */
typedef unsigned int	fmi2ValueReference;
typedef double			fmi2Real;
typedef int				fmi2Integer;
/* An int rather than a C++ bool, so an array of bool cannot be passed where these values are
   expected: the elements differ in size. */
typedef int				fmi2Boolean;
typedef char			fmi2Char;
/* Carries no ownership. Texts from fmi2GetString belong to the instance (m_stringValues) and are
   valid until its next call, so a host that needs one longer copies it. */
typedef const fmi2Char *	fmi2String;
typedef char			fmi2Byte;

#define fmi2True  1
#define fmi2False 0

#pragma pack(push, 8)

/* The values rise with severity from 0 (fmi2OK) to 4 (fmi2Fatal), but fmi2Pending, 5, is no
   severity: code that keeps the worst of several results by comparing numbers must treat it apart. */
typedef enum {
	fmi2OK,
	fmi2Warning,
	fmi2Discard,
	fmi2Error,
	fmi2Fatal,
	fmi2Pending
} fmi2Status;

/* fmi2ModelExchange is 0, so converting the type straight to the modelExchange flag of the
   instance classes would invert it; compare with the enumerator instead. */
typedef enum {
	fmi2ModelExchange,
	fmi2CoSimulation
} fmi2Type;

/* The kind decides which status function fits: fmi2DoStepStatus goes with fmi2GetStatus,
   fmi2PendingStatus with the string, fmi2LastSuccessfulTime with the real and fmi2Terminated with
   the boolean variant. */
typedef enum {
	fmi2DoStepStatus,
	fmi2PendingStatus,
	fmi2LastSuccessfulTime,
	fmi2Terminated
} fmi2StatusKind;

/* The message is a printf format. A finished text that may contain a percent sign has to be passed
   as the argument of "%s", as InstanceDataCommon::logger() does. */
typedef void		(*fmi2CallbackLogger)			(fmi2ComponentEnvironment componentEnvironment,
													 fmi2String instanceName, fmi2Status status,
													 fmi2String category, fmi2String message, ...);
/* Takes count and element size like calloc, not one byte total. */
typedef void *		(*fmi2CallbackAllocateMemory)	(size_t nobj, size_t size);
typedef void		(*fmi2CallbackFreeMemory)		(void * obj);
typedef void		(*fmi2StepFinished)				(fmi2ComponentEnvironment componentEnvironment,
													 fmi2Status status);

/* The const members allow copy construction but no assignment, so a holder such as
   InstanceDataCommon has to take its copy in the constructor's initialiser list. The copy still
   points to the host's functions and environment. */
typedef struct {
	const fmi2CallbackLogger			logger;
	const fmi2CallbackAllocateMemory	allocateMemory;
	const fmi2CallbackFreeMemory		freeMemory;
	const fmi2StepFinished				stepFinished;
	const fmi2ComponentEnvironment		componentEnvironment;
} fmi2CallbackFunctions;

/* Filled by fmi2NewDiscreteStates. nextEventTime has a meaning only while nextEventTimeDefined is
   true. */
typedef struct {
	fmi2Boolean	newDiscreteStatesNeeded;
	fmi2Boolean	terminateSimulation;
	fmi2Boolean	nominalsOfContinuousStatesChanged;
	fmi2Boolean	valuesOfContinuousStatesChanged;
	fmi2Boolean	nextEventTimeDefined;
	fmi2Real	nextEventTime;
} fmi2EventInfo;

#pragma pack(pop)

#if defined(__x86_64__) || defined(_M_X64)
#ifdef __cplusplus
/* Five pointers of 8 bytes each. */
static_assert(sizeof(fmi2CallbackFunctions) == 40, "fmi2CallbackFunctions must have 40 bytes");
/* Five 4-byte flags end at byte 20, 4 bytes of padding bring the double to offset 24, and 24 + 8
   gives 32. Packing to 4 would drop the padding and give 28. */
static_assert(sizeof(fmi2EventInfo) == 32, "fmi2EventInfo must have 32 bytes");
#else
_Static_assert(sizeof(fmi2CallbackFunctions) == 40, "fmi2CallbackFunctions must have 40 bytes");
_Static_assert(sizeof(fmi2EventInfo) == 32, "fmi2EventInfo must have 32 bytes");
#endif
#endif

/* ---- Function types: common functions ---- */

typedef const char *	fmi2GetTypesPlatformTYPE(void);
typedef const char *	fmi2GetVersionTYPE(void);
typedef fmi2Status		fmi2SetDebugLoggingTYPE(fmi2Component c, fmi2Boolean loggingOn, size_t nCategories,
												const fmi2String categories[]);
/* A null result is the only failure sign here, as no status is returned. */
typedef fmi2Component	fmi2InstantiateTYPE(fmi2String instanceName, fmi2Type fmuType, fmi2String fmuGUID,
											fmi2String fmuResourceLocation, const fmi2CallbackFunctions * functions,
											fmi2Boolean visible, fmi2Boolean loggingOn);
/* Returns nothing, so trouble met while freeing can reach the host only through its logger;
   InstanceData reports a lost output root that way. */
typedef void			fmi2FreeInstanceTYPE(fmi2Component c);
/* tolerance and stopTime count only when their flags are true. startTime is the absolute time of
   model time 0: with a start of 100, absolute time 160 is model time 60. */
typedef fmi2Status		fmi2SetupExperimentTYPE(fmi2Component c, fmi2Boolean toleranceDefined, fmi2Real tolerance,
												fmi2Real startTime, fmi2Boolean stopTimeDefined, fmi2Real stopTime);
typedef fmi2Status		fmi2EnterInitializationModeTYPE(fmi2Component c);
typedef fmi2Status		fmi2ExitInitializationModeTYPE(fmi2Component c);
typedef fmi2Status		fmi2TerminateTYPE(fmi2Component c);
typedef fmi2Status		fmi2ResetTYPE(fmi2Component c);
/* vr and value run in parallel: value[i] belongs to vr[i], and both hold nvr elements. The other
   typed getters and setters follow the same pattern. */
typedef fmi2Status		fmi2GetRealTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2Real value[]);
typedef fmi2Status		fmi2GetIntegerTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										   fmi2Integer value[]);
typedef fmi2Status		fmi2GetBooleanTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										   fmi2Boolean value[]);
typedef fmi2Status		fmi2GetStringTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										  fmi2String value[]);
typedef fmi2Status		fmi2SetRealTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										const fmi2Real value[]);
typedef fmi2Status		fmi2SetIntegerTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										   const fmi2Integer value[]);
typedef fmi2Status		fmi2SetBooleanTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										   const fmi2Boolean value[]);
typedef fmi2Status		fmi2SetStringTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
										  const fmi2String value[]);
typedef fmi2Status		fmi2GetFMUstateTYPE(fmi2Component c, fmi2FMUstate * FMUstate);
typedef fmi2Status		fmi2SetFMUstateTYPE(fmi2Component c, fmi2FMUstate FMUstate);
/* Takes the address of the handle, unlike fmi2SetFMUstateTYPE, so that the host's variable can be
   cleared along with the release. */
typedef fmi2Status		fmi2FreeFMUstateTYPE(fmi2Component c, fmi2FMUstate * FMUstate);
typedef fmi2Status		fmi2SerializedFMUstateSizeTYPE(fmi2Component c, fmi2FMUstate FMUstate, size_t * size);
typedef fmi2Status		fmi2SerializeFMUstateTYPE(fmi2Component c, fmi2FMUstate FMUstate, fmi2Byte serializedState[],
												  size_t size);
/* The bytes come from outside the instance, so their size and header need checking before use;
   InstanceDataCommon::checkSerializedState() serves that and gives a reason on refusal. */
typedef fmi2Status		fmi2DeSerializeFMUstateTYPE(fmi2Component c, const fmi2Byte serializedState[], size_t size,
													fmi2FMUstate * FMUstate);
/* dvUnknown receives the partial derivatives multiplied by the seed dvKnown. With one known and a
   seed of 1 the result is that known's column of the Jacobian. */
typedef fmi2Status		fmi2GetDirectionalDerivativeTYPE(fmi2Component c, const fmi2ValueReference vUnknown_ref[],
														 size_t nUnknown, const fmi2ValueReference vKnown_ref[],
														 size_t nKnown, const fmi2Real dvKnown[], fmi2Real dvUnknown[]);

/* ---- Function types: model exchange ---- */

typedef fmi2Status		fmi2EnterEventModeTYPE(fmi2Component c);
typedef fmi2Status		fmi2NewDiscreteStatesTYPE(fmi2Component c, fmi2EventInfo * fmi2eventInfo);
typedef fmi2Status		fmi2EnterContinuousTimeModeTYPE(fmi2Component c);
typedef fmi2Status		fmi2CompletedIntegratorStepTYPE(fmi2Component c, fmi2Boolean noSetFMUStatePriorToCurrentPoint,
														fmi2Boolean * enterEventMode, fmi2Boolean * terminateSimulation);
typedef fmi2Status		fmi2SetTimeTYPE(fmi2Component c, fmi2Real time);
typedef fmi2Status		fmi2SetContinuousStatesTYPE(fmi2Component c, const fmi2Real x[], size_t nx);
typedef fmi2Status		fmi2GetDerivativesTYPE(fmi2Component c, fmi2Real derivatives[], size_t nx);
typedef fmi2Status		fmi2GetEventIndicatorsTYPE(fmi2Component c, fmi2Real eventIndicators[], size_t ni);
typedef fmi2Status		fmi2GetContinuousStatesTYPE(fmi2Component c, fmi2Real x[], size_t nx);
typedef fmi2Status		fmi2GetNominalsOfContinuousStatesTYPE(fmi2Component c, fmi2Real x_nominal[], size_t nx);

/* ---- Function types: co-simulation ---- */

typedef fmi2Status		fmi2SetRealInputDerivativesTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
														const fmi2Integer order[], const fmi2Real value[]);
typedef fmi2Status		fmi2GetRealOutputDerivativesTYPE(fmi2Component c, const fmi2ValueReference vr[], size_t nvr,
														 const fmi2Integer order[], fmi2Real value[]);
/* The step ends at the sum of the two times: 3600 and 60 give 3660, an absolute time like the one
   InstanceData::integrateTo() takes. */
typedef fmi2Status		fmi2DoStepTYPE(fmi2Component c, fmi2Real currentCommunicationPoint,
									   fmi2Real communicationStepSize, fmi2Boolean noSetFMUStatePriorToCurrentPoint);
typedef fmi2Status		fmi2CancelStepTYPE(fmi2Component c);
typedef fmi2Status		fmi2GetStatusTYPE(fmi2Component c, const fmi2StatusKind s, fmi2Status * value);
typedef fmi2Status		fmi2GetRealStatusTYPE(fmi2Component c, const fmi2StatusKind s, fmi2Real * value);
typedef fmi2Status		fmi2GetIntegerStatusTYPE(fmi2Component c, const fmi2StatusKind s, fmi2Integer * value);
typedef fmi2Status		fmi2GetBooleanStatusTYPE(fmi2Component c, const fmi2StatusKind s, fmi2Boolean * value);
typedef fmi2Status		fmi2GetStringStatusTYPE(fmi2Component c, const fmi2StatusKind s, fmi2String * value);

/* ---- Entry points ---- */

FMI2_Export fmi2GetTypesPlatformTYPE				fmi2GetTypesPlatform;
/* C linkage leaves these names unmangled, which a host's lookup by plain name depends on. */
FMI2_Export fmi2GetVersionTYPE						fmi2GetVersion;
FMI2_Export fmi2SetDebugLoggingTYPE					fmi2SetDebugLogging;
FMI2_Export fmi2InstantiateTYPE						fmi2Instantiate;
FMI2_Export fmi2FreeInstanceTYPE					fmi2FreeInstance;
FMI2_Export fmi2SetupExperimentTYPE					fmi2SetupExperiment;
FMI2_Export fmi2EnterInitializationModeTYPE			fmi2EnterInitializationMode;
FMI2_Export fmi2ExitInitializationModeTYPE			fmi2ExitInitializationMode;
FMI2_Export fmi2TerminateTYPE						fmi2Terminate;
FMI2_Export fmi2ResetTYPE							fmi2Reset;
FMI2_Export fmi2GetRealTYPE							fmi2GetReal;
FMI2_Export fmi2GetIntegerTYPE						fmi2GetInteger;
FMI2_Export fmi2GetBooleanTYPE						fmi2GetBoolean;
FMI2_Export fmi2GetStringTYPE						fmi2GetString;
FMI2_Export fmi2SetRealTYPE							fmi2SetReal;
FMI2_Export fmi2SetIntegerTYPE						fmi2SetInteger;
FMI2_Export fmi2SetBooleanTYPE						fmi2SetBoolean;
FMI2_Export fmi2SetStringTYPE						fmi2SetString;
FMI2_Export fmi2GetFMUstateTYPE						fmi2GetFMUstate;
FMI2_Export fmi2SetFMUstateTYPE						fmi2SetFMUstate;
FMI2_Export fmi2FreeFMUstateTYPE					fmi2FreeFMUstate;
FMI2_Export fmi2SerializedFMUstateSizeTYPE			fmi2SerializedFMUstateSize;
FMI2_Export fmi2SerializeFMUstateTYPE				fmi2SerializeFMUstate;
FMI2_Export fmi2DeSerializeFMUstateTYPE				fmi2DeSerializeFMUstate;
FMI2_Export fmi2GetDirectionalDerivativeTYPE		fmi2GetDirectionalDerivative;

/* Declared unconditionally, as are the co-simulation functions below, so one library exports both
   sets whichever type is instantiated. */
FMI2_Export fmi2EnterEventModeTYPE					fmi2EnterEventMode;
FMI2_Export fmi2NewDiscreteStatesTYPE				fmi2NewDiscreteStates;
FMI2_Export fmi2EnterContinuousTimeModeTYPE			fmi2EnterContinuousTimeMode;
FMI2_Export fmi2CompletedIntegratorStepTYPE			fmi2CompletedIntegratorStep;
FMI2_Export fmi2SetTimeTYPE							fmi2SetTime;
FMI2_Export fmi2SetContinuousStatesTYPE				fmi2SetContinuousStates;
FMI2_Export fmi2GetDerivativesTYPE					fmi2GetDerivatives;
FMI2_Export fmi2GetEventIndicatorsTYPE				fmi2GetEventIndicators;
FMI2_Export fmi2GetContinuousStatesTYPE				fmi2GetContinuousStates;
FMI2_Export fmi2GetNominalsOfContinuousStatesTYPE	fmi2GetNominalsOfContinuousStates;

FMI2_Export fmi2SetRealInputDerivativesTYPE			fmi2SetRealInputDerivatives;
FMI2_Export fmi2GetRealOutputDerivativesTYPE		fmi2GetRealOutputDerivatives;
FMI2_Export fmi2DoStepTYPE							fmi2DoStep;
FMI2_Export fmi2CancelStepTYPE						fmi2CancelStep;
FMI2_Export fmi2GetStatusTYPE						fmi2GetStatus;
FMI2_Export fmi2GetRealStatusTYPE					fmi2GetRealStatus;
FMI2_Export fmi2GetIntegerStatusTYPE				fmi2GetIntegerStatus;
FMI2_Export fmi2GetBooleanStatusTYPE				fmi2GetBooleanStatus;
FMI2_Export fmi2GetStringStatusTYPE					fmi2GetStringStatus;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* KORVINA_FMI_Fmi2ApiH */
