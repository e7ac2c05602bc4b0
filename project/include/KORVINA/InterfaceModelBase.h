#ifndef KORVINA_InterfaceModelBaseH
#define KORVINA_InterfaceModelBaseH

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/InterfaceModelKey.h>

namespace WTX {
	class ClimateDataLoader;
}

namespace KORVINA {

class ClimateModelDataBase;
class Interface;
class InterfaceDataBase;
class InterfaceDataGround;

/*! Generator of the boundary and climate conditions of one interface from its standard model.

	setup() resets the model for an interface and creates the standard model's climate data;
	generateConditions() fills the two maps of generated conditions and marks the interface it
	generates for with the model's selectors; completeClimateData() lets the climate data compute
	their series once the location climate is loaded. Instances come from createInterfaceModel()
	and are held through a std::shared_ptr.
*/
class InterfaceModelBase {
public:
	InterfaceModelBase() = default;
	virtual ~InterfaceModelBase() = default;

	/*! Creates the standard model's climate data for the interface (replaces the old ones). */
	virtual void createClimateModelData(const Interface & iface, const InterfaceDataBase * data) = 0;
	/*! Generates the conditions for iface; false when the model cannot generate. */
	virtual bool generateConditions(Interface & iface, const InterfaceDataBase * data) = 0;
	/*! Lets the climate data generate their series into the given conditions.
		\return True when the climate data are complete.
	*/
	virtual bool completeClimateData(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
									 bool checkNames, const ClimateDataFileOptions & options);
	/*! Empties both maps, stores the interface's key, creates the climate data and, unless the
		interface is Detailed, empties its boundary-condition references.
	*/
	virtual void setup(Interface & iface, const InterfaceDataBase * data);

	/*! setup() and generateConditions(); on success the names of the generated boundary
		conditions are appended to the interface's references (ascending kind).
	*/
	bool setupAndGenerate(Interface & iface, const InterfaceDataBase * data);

	/*! True when climate data exist and the key's type is set. */
	bool isValid() const;

	/*! Generated climate conditions by ClimateCond::condition_t. */
	const std::map<int, ClimateCond> & climateConditions() const { return m_climateConditions; }
	/*! Generated boundary conditions by BoundaryCond::condition_t. */
	const std::map<int, BoundaryCond> & boundaryConditions() const { return m_boundaryConditions; }
	/*! The climate data of the standard model (empty before the first setup()). */
	const std::shared_ptr<ClimateModelDataBase> & climateModelData() const { return m_climateModelData; }
	/*! Key of the interface the model was last set up for. */
	const InterfaceModelKey & key() const { return m_key; }

protected:
	/*! createClimateModelData() of the standard model (type, selector of the type's family). */
	void createClimateModelDataFor(int type, int selector, const Interface & iface, const InterfaceDataBase * data);
	/*! generateConditions() of the standard model (type, selector of the type's family). */
	bool generateConditionsFor(int type, int selector, Interface & iface, const InterfaceDataBase * data);

	/*! Copies the climate data's temperature and humidity conditions into m_climateConditions. */
	void copyTemperatureAndHumidity();
	/*! Name of the generated climate condition of the quantity (empty when there is none). */
	std::string climateCondName(int quantity) const;
	/*! Water contact with the ground: pressure-head condition and water contact boundary
		condition, only when the record asks for liquid transport.
	*/
	void addGroundWaterContact(const Interface & iface, const InterfaceDataGround * data,
							   const std::string & temperatureName);

	/*! Generated climate conditions, keyed by ClimateCond::condition_t. */
	std::map<int, ClimateCond>				m_climateConditions;
	/*! Generated boundary conditions, keyed by BoundaryCond::condition_t. */
	std::map<int, BoundaryCond>				m_boundaryConditions;
	/*! The standard model's climate data. */
	std::shared_ptr<ClimateModelDataBase>	m_climateModelData;
	/*! Key of the interface the model was last set up for; {5, 8, 3, 4} initially. */
	InterfaceModelKey						m_key;
};

/*! The interface model of the key: a model per standard climate of the engineering interfaces,
	a model that generates nothing for Detailed interfaces, and a model whose generation fails
	for everything else (External, selectors not set or out of range).
*/
std::unique_ptr<InterfaceModelBase> createInterfaceModel(const InterfaceModelKey & key);

} // namespace KORVINA

#endif // KORVINA_InterfaceModelBaseH
