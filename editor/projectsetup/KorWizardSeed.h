#ifndef KorWizardSeedH
#define KorWizardSeedH

#include <string>
#include <vector>

#include <QString>

#include <KORVINA/MaterialReference.h>

/*! Names of the fields the pages of the new-project wizard publish and read from each other. */
namespace KorWizardField {
	/*! bool, calculation-type page: pure thermal simulation chosen. */
	inline const char * const ThermalCalculation		= "thermalCalculation";
	/*! bool, calculation-type page: hygrothermal simulation chosen. */
	inline const char * const HygrothermalCalculation	= "hygrothermalCalculation";
	/*! bool, location page: no climate data chosen. */
	inline const char * const LocationSetType			= "locationSetType";
	/*! int, geometry page: the geometry type (KorWizardGeometryType). */
	inline const char * const GeometryType				= "geometryType";
	/*! int, geometry page. */
	inline const char * const ColumnCount				= "columnCount";
	/*! int, geometry page. */
	inline const char * const RowCount					= "rowCount";
	/*! bool, geometry page. */
	inline const char * const CreateDiscretisation		= "createDiscretisation";
	/*! bool, interfaces page: the left (or top) side is the outside. */
	inline const char * const LeftIsOutside				= "leftIsOutside";
	/*! bool, interfaces page: no interfaces are generated. */
	inline const char * const SkipInterfaces			= "skipInterfaces";
}

/*! Geometry types of the wizard; the geometry page's combo box holds them in this order. */
enum KorWizardGeometryType {
	/*! "1D Vertical (Wall)", layers as columns. */
	WGT_1DVertical,
	/*! "1D Horizontal (Floor/Ceiling/Roof)", layers as rows. */
	WGT_1DHorizontal,
	/*! "2D (Cartesian Grid)", free grid. */
	WGT_2DCartesian,
	/*! "3D (Cartesian Grid)", free grid. */
	WGT_3DCartesian,
	/*! "2D Rotation-Symmetric", layers as columns. */
	WGT_2DRotationSymmetric,
	/*! "3D Rotation-Symmetric", free grid. */
	WGT_3DRotationSymmetric,
	NUM_WGT
};

/*! True for the one-dimensional geometry types 0 and 1. */
inline bool isOneDimensionalGeometryType(unsigned int type) {
	return type == WGT_1DVertical || type == WGT_1DHorizontal;
}

/*! True for the geometry types edited as a layer table (0, 1 and 4). */
inline bool isLayerGeometryType(unsigned int type) {
	return isOneDimensionalGeometryType(type) || type == WGT_2DRotationSymmetric;
}

/*! One source material of an imported project with the material reference proposed for it. */
struct KorWizardSeedMaterial {
	/*! The material's id in the source program's database, 0 when it has none. */
	unsigned int				m_sourceId = 0;
	/*! Name of the source material; the material database dialog searches by it. */
	QString						m_name;
	QString						m_productName;
	QString						m_producer;
	/*! Density in kg/m3. */
	double						m_rho = 0;
	/*! Thermal conductivity in W/mK. */
	double						m_lambda = 0;
	/*! Vapour diffusion resistance factor. */
	double						m_mu = 0;
	/*! Moisture content at 80 % relative humidity in kg/m3. */
	double						m_w_80 = 0;
	/*! Effective saturation moisture content in kg/m3. */
	double						m_w_sat = 0;
	/*! Water uptake coefficient in kg/m2s05. */
	double						m_m_Aw = 0;
	/*! The proposed material reference. */
	KORVINA::MaterialReference	m_reference;
};

/*! One layer of an imported construction, outermost layer first. */
struct KorWizardSeedLayer {
	/*! Thickness in m. */
	double			m_thickness = 0;
	/*! Name of the material reference of the layer's material. */
	std::string		m_materialName;
};

/*! What a project importer hands to the new-project wizard, which opens with its pages filled
	from it. The wizard only reads it.
*/
class KorWizardSeed {
public:
	/*! Project description as HTML. */
	QString								m_description;
	/*! True for a hygrothermal simulation, false for pure thermal. */
	bool								m_hygrothermal = true;
	/*! True when no climate data is given. */
	bool								m_noClimateLocation = false;
	/*! Climate file path. */
	QString								m_climateLocation;
	std::vector<KorWizardSeedMaterial>	m_materials;
	/*! Geometry type 0..5 (KorWizardGeometryType). */
	unsigned int						m_geometryType = WGT_1DVertical;
	std::vector<KorWizardSeedLayer>		m_layers;
	/*! Preset of the interfaces page: the left (or top) side is the outside. */
	bool								m_leftIsOutside = true;
};

#endif // KorWizardSeedH
