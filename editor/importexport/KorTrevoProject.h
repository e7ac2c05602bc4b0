#ifndef KorTrevoProjectH
#define KorTrevoProjectH

#include <vector>

#include <QString>
#include <QtGlobal>

/*! One layer of a TREVO construction with its source material. A layer without a material
	keeps id 0, empty texts and zero values. */
struct KorTrevoLayer {
	/*! Thickness in m. */
	double	m_thickness = 0;
	/*! The material's id in the TREVO database. */
	quint32	m_sourceId = 0;
	QString	m_name;
	QString	m_productName;
	QString	m_producer;
	double	m_rho = 0;
	double	m_lambda = 0;
	double	m_mu = 0;
	double	m_w_80 = 0;
	double	m_w_sat = 0;
	double	m_m_Aw = 0;
};

/*! A TREVO project as read: its description and the layers of all its constructions. */
struct KorTrevoProject {
	QString						m_description;
	std::vector<KorTrevoLayer>	m_layers;
};

#endif // KorTrevoProjectH
