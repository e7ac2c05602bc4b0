#ifndef KORVINA_FMI_InstanceDataCommonH
#define KORVINA_FMI_InstanceDataCommonH

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <ZEK/Path.h>

#include <KORVINA_FMI/DeclaredVariables.h>
#include <KORVINA_FMI/Fmi2Api.h>
#include <KORVINA_FMI/HostMessageHandler.h>

namespace ODEKIT {
	class FMUModelInterface;
}

namespace KORVINA_FMI {

/*! Where an instance stands in the FMI call sequence. */
enum class InstanceState {
	Instantiated,
	InitializationMode,
	Initialized,
	Terminated,
	/*! The initialisation failed: the instance can only be freed. */
	Failed,
	/*! A communication step failed: no further steps; an earlier FMU state may be restored. */
	Error
};

/*! One FMU instance behind the fmi2Component handle: the host's callbacks, the FMI settings and
	the instance's own message handler and FMU-state blocks.
*/
class InstanceDataCommon {
public:
	/*! The callback record is copied (the host may free its own). */
	InstanceDataCommon(const fmi2CallbackFunctions & functions, const std::string & instanceName,
					   const std::string & resourceLocation, bool loggingOn, bool modelExchange);
	virtual ~InstanceDataCommon();

	InstanceDataCommon(const InstanceDataCommon &) = delete;
	InstanceDataCommon & operator=(const InstanceDataCommon &) = delete;

	/*! Passes the text to the host's logger while logging is on ("%s" with the text). */
	void logger(fmi2Status state, const char * category, const std::string & msg) const;
	/*! Passes the warning to the host's logger (category "warning") and writes it to the instance's
		log file, when it has one. */
	void warn(const std::string & msg, const char * functionID) const;

	/*! Creates the instance's message handler with its log file (written anew) and makes it the
		active handler; its warnings and errors reach the host too. Throws ZEK::Exception. */
	void setupMessageHandler(const ZEK::Path & logfilePath);

	/*! Called before single gets in model exchange; nothing to do here. */
	virtual void updateIfModified() {}
	/*! Advances the instance to the end of a communication interval. */
	virtual void integrateTo(double tCommunicationIntervalEnd);
	/*! Computes m_fmuStateSize (0 here). */
	virtual void computeFMUStateSize();
	/*! Writes the current state into a block, behind its size header. */
	virtual void serializeFMUState(char * block);
	/*! Restores the state of a block; on failure the instance is left unchanged. */
	virtual void deserializeFMUState(const char * block);
	/*! Checks that data of the given size is a state of this instance (size, header and the
		components' lengths) before anything is copied; false with a reason otherwise. */
	virtual bool checkSerializedState(const char * data, std::size_t size, std::string & reason) const;
	/*! Makes the instance's model the current model. */
	virtual void commitCurrentPoint() {}

	/*! Allocates a new state block (size header written) and records it. */
	char * newStateBlock();
	/*! True when the address is a recorded state block. */
	bool isStateBlock(const void * block) const { return m_fmuStates.count(const_cast<void *>(block)) != 0; }
	/*! Releases a recorded block. */
	void freeStateBlock(void * block);

	const fmi2CallbackFunctions		m_callbackFunctions;
	std::string						m_instanceName;
	std::string						m_resourceLocation;
	/*! The variables of the FMU's modelDescription.xml beside the resources folder (none when it
		cannot be read). */
	DeclaredVariables				m_declaredVariables;
	bool							m_loggingOn = false;
	std::vector<std::string>		m_loggingCategories;
	bool							m_modelExchange = false;
	/*! The output root (value reference 42); empty until set or filled with the default. */
	std::string						m_resultRootDir;
	/*! Time of fmi2SetTime. */
	double							m_tInput = 0;
	/*! Model-exchange buffers; never sized by this library. */
	std::vector<double>				m_continuousStates;
	std::vector<double>				m_derivatives;
	std::unique_ptr<HostMessageHandler>	m_messageHandler;
	/*! Bytes of one FMU-state block; 0 while states are not supported. */
	std::uint64_t					m_fmuStateSize = 0;
	/*! The state blocks handed out and not freed. */
	std::set<void *>				m_fmuStates;
	/*! The model's FMU side; not owned. */
	ODEKIT::FMUModelInterface *		m_fmuModelInterface = nullptr;
	/*! Texts handed out by fmi2GetString; valid until the next call of it. */
	std::vector<std::string>		m_stringValues;
	/*! Position in the FMI call sequence. */
	InstanceState					m_state = InstanceState::Instantiated;
	/*! The last deserializeFMUState() restored the state with a warning (earlier rows missing). */
	bool							m_restoreWarned = false;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_InstanceDataCommonH
