#ifndef KorWizardSeedH
#define KorWizardSeedH

#include <vector>

#include <QString>

#include <KORVINA/MaterialReference.h>

/*! One imported material with the material reference it was mapped to. */
struct KorImportMaterial {
	/*! The material's id in the source program. */
	unsigned int				m_sourceId = 0;
	QString						m_name;
	QString						m_productName;
	QString						m_producer;
	double						m_rho = 0;
	double						m_lambda = 0;
	double						m_mu = 0;
	double						m_w_80 = 0;
	double						m_w_sat = 0;
	double						m_m_Aw = 0;
	KORVINA::MaterialReference	m_reference;
};

/*! One layer of an imported construction, first layer first. */
struct KorWizardSeedLayer {
	/*! Thickness in m. */
	double		m_thickness = 0;
	/*! Name of the mapped material reference of the layer's material. */
	QString		m_materialName;
};

/*! What an import hands to the new-project wizard, which opens with its pages filled from it. */
class KorWizardSeed {
public:
	QString								m_description;
	bool								m_hygrothermal = true;
	bool								m_noClimateLocation = false;
	QString								m_climateLocation;
	std::vector<KorImportMaterial>		m_materials;
	/*! 0 "1D Vertical (Wall)", 1 "1D Horizontal (Floor/Ceiling/Roof)". */
	int									m_geometryType = 0;
	std::vector<KorWizardSeedLayer>		m_layers;
	bool								m_outsideFirst = true;
};

#endif // KorWizardSeedH
