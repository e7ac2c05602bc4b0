#ifndef KORVINA_ClimateModelDataBaseH
#define KORVINA_ClimateModelDataBaseH

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/InterfaceModelKey.h>

namespace WTX {
	class ClimateDataLoader;
}

namespace KORVINA {

class Interface;

/*! Climate data of one standard surface-climate model of an interface.

	Knows the quantities the model supplies, defines the climate conditions that carry them
	(named by generatedClimateCondName()) and, for the models that follow the location climate,
	computes their series once the location's climate data are loaded (generate()).
	Created by the interface models; held through a std::shared_ptr.
*/
class ClimateModelDataBase {
public:
	/*! Stores key and interface name; no conditions yet. */
	ClimateModelDataBase(const InterfaceModelKey & key, const std::string & interfaceName) :
		m_key(key), m_interfaceName(interfaceName)
	{}
	virtual ~ClimateModelDataBase() = default;

	/*! The quantities (ClimateCond::condition_t values) the model supplies. */
	virtual std::set<int> providedQuantities() const = 0;
	/*! Defines the conditions of m_climateConditions. */
	virtual bool setupClimateConditions() = 0;
	/*! Fills the model's conditions in the given list with computed series and writes them as
		files (generating models); the others answer isReadyWithoutGeneration().
		\return True when the conditions are complete afterwards.
	*/
	virtual bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
						  const ClimateDataFileOptions & options);
	/*! True when the conditions are complete as set up (no generation needed). */
	virtual bool isReadyWithoutGeneration() const = 0;

	/*! True when the list holds a condition of every provided quantity (with checkNames also
		of the generated name).
	*/
	bool hasConditions(const std::vector<ClimateCond> & climateConds, bool checkNames) const;

	/*! Name of the generated climate condition of quantity (ClimateCond::condition_t) for the
		standard model of key and the interface name; empty where the model generates none.
	*/
	static std::string generatedClimateCondName(int quantity, const InterfaceModelKey & key,
												const std::string & interfaceName);

	/*! Name of the file (in the directory of ClimateDataFileOptions) the generated condition of
		quantity (ClimateCond::condition_t) is written to: the generated name of the sanitized
		interface name, sanitized again, with ".ccd". "A:B" and "A?B" give the same file.
	*/
	std::string generatedClimateFileName(int quantity) const;

	/*! "Interfaces 'A:B' and 'A?B' would both write the generated climate file '...'" for the first
		two interfaces of the list whose models generate climate files (set-up interface models,
		isReadyWithoutGeneration() false) of one name; empty when there are none. Such a project
		is refused before anything is written: the later file would replace the earlier one.
	*/
	static std::string generatedClimateFileClash(const std::vector<Interface> & interfaces);

	// ---- Editor additions that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! The names of the climate conditions the interface's model generates, by quantity
		(ClimateCond::condition_t): Temperature and RelativeHumidity for indoor keys with a
		climate type, the DIN 4108 outdoor key and ground keys with a climate type; empty for all
		others. */
	static std::map<int, std::string> generatedClimateCondNames(const InterfaceModelKey & key, const Interface & iface);

	/*! The interface name with every backslash, "/" and ":" replaced by "_". */
	static std::string sanitizeInterfaceName(const std::string & name);
	/*! The name with every backslash, "/", ":", "&", "?" and "*" replaced by "_". */
	static std::string sanitizeFileName(const std::string & name);

	/*! The standard model. */
	InterfaceModelKey			m_key;
	/*! Name of the interface the data belong to. */
	std::string					m_interfaceName;
	/*! The defined conditions, keyed by their quantity. */
	std::map<int, ClimateCond>	m_climateConditions;

protected:
	/*! Computation of a generating model: fills temperature and humidity condition from the
		location climate data; false when it cannot.
	*/
	typedef std::function<bool(ClimateCond &, ClimateCond &, const WTX::ClimateDataLoader &)> Computation;

	/*! The generation driver of the generating models: finds the two conditions in the list,
		runs the computation and writes both series as files (see ClimateDataFileOptions).
		\param comment Text with the placeholder %1 for the interface name, written as file comment.
	*/
	bool generateByComputation(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
							   const ClimateDataFileOptions & options, const Computation & computation,
							   const char * comment) const;

	/*! Defines the temperature and humidity conditions of a generating model (kind WTX). */
	void setupGeneratedPair();

	/*! Writes one generated condition as .ccd file into the options' directory (when set), named
		by generatedClimateFileName(). */
	void writeGeneratedClimateData(ClimateCond & cc, const ClimateDataFileOptions & options,
								   const std::string & comment) const;
};

} // namespace KORVINA

#endif // KORVINA_ClimateModelDataBaseH
