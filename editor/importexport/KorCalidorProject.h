#ifndef KorCalidorProjectH
#define KorCalidorProjectH

#include <map>
#include <vector>

#include <QString>

/*! One material of a Calidor project's embedded database. */
struct KorCalidorMaterial {
	unsigned int	m_id = 0;
	QString			m_name;
	QString			m_producer;
	QString			m_productID;
	double			m_lambda = 0;
	double			m_rho = 0;
	double			m_mu = 0;
	double			m_w80 = 0;
	double			m_wsat = 0;
};

/*! A layer stack of a Calidor project's embedded database. */
struct KorCalidorConstructionType {
	unsigned int				m_id = 0;
	QString						m_name;
	/*! In m; 0 for a text that is no number. */
	std::vector<double>			m_layerThicknesses;
	/*! The thicknesses as the file gives them (for messages); may be shorter than the values. */
	std::vector<QString>		m_layerThicknessTexts;
	std::vector<unsigned int>	m_layerMaterialIds;
};

/*! One enclosing construction of a room. */
struct KorCalidorRoomConstruction {
	unsigned int	m_constructionId = 0;
	unsigned int	m_windowId = 0;
	/*! 0 outside, 1 inside, 2 fixed temperature. */
	int				m_usage = 0;
	double			m_orientation = 0;
	double			m_inclination = 90;
	double			m_AW = 0;
	double			m_AF = 0;
};

/*! A Calidor project as read: rooms' constructions, construction types and materials. */
struct KorCalidorProject {
	QString												m_projectName;
	QString												m_description;
	std::map<unsigned int, KorCalidorMaterial>			m_materials;
	std::map<unsigned int, KorCalidorConstructionType>	m_constructionTypes;
	std::vector<KorCalidorRoomConstruction>				m_roomConstructions;
};

#endif // KorCalidorProjectH
