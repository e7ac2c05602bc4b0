#ifndef KorInterfaceDataH
#define KorInterfaceDataH

#include <QString>

/*! User-visible names and descriptions of the interface enumerations of KORVINA::Interface:
	interface type, indoor, outdoor and ground climate models, WTA moisture-load classes,
	ASHRAE 160 occupancy and ventilation kinds and FMU interface kinds. All texts are translated
	in the context "KorInterfaceData"; a value outside its enumeration gives a fixed error text.
*/
class KorInterfaceData {
public:
	/*! Name of an Interface::type_t value. */
	static QString basicTypeName(int type);

	/*! Name of an Interface::climateTypeIndoor_t value. */
	static QString indoorTypeName(int type);
	/*! Description of an Interface::climateTypeIndoor_t value. */
	static QString indoorTypeDescription(int type);

	/*! Name of an Interface::indoorWTAType_t class for the indoor model indoorType (IndoorWTA or
		IndoorWTA2025); empty for any other indoor model. */
	static QString indoorWTATypeName(int indoorType, int wtaType);
	/*! Description of an Interface::indoorWTAType_t class for the indoor model indoorType;
		empty for an indoor model other than IndoorWTA and IndoorWTA2025. */
	static QString indoorWTATypeDescription(int indoorType, int wtaType);

	/*! Name of an Interface::indoorASHRAE160Occupancy_t value. */
	static QString occupancyTypeName(int type);
	/*! Description of an Interface::indoorASHRAE160Occupancy_t value. */
	static QString occupancyTypeDescription(int type);

	/*! Name of an Interface::indoorASHRAE160Ventilation_t value. */
	static QString ventilationTypeName(int type);
	/*! Description of an Interface::indoorASHRAE160Ventilation_t value. */
	static QString ventilationTypeDescription(int type);

	/*! Name of an Interface::climateTypeOutdoor_t value. */
	static QString outdoorTypeName(int type);
	/*! Description of an Interface::climateTypeOutdoor_t value. */
	static QString outdoorTypeDescription(int type);

	/*! Name of an Interface::climateTypeGround_t value. */
	static QString groundTypeName(int type);
	/*! Description of an Interface::climateTypeGround_t value. */
	static QString groundTypeDescription(int type);

	/*! Description of an Interface::fmuInterface_t value. */
	static QString fmuInterfaceDescription(int type);
};

#endif // KorInterfaceDataH
