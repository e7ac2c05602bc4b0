#ifndef PLANO_Sketch2DDataH
#define PLANO_Sketch2DDataH

#include <vector>

#include <PLANO/ConstructionViewSettings.h>
#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/MarkedArea.h>

namespace PLANO {

/*! Input of one sketch on a report page. */
struct Sketch2DData {
	ConstructionViewSetup2D		m_setup;
	ConstructionViewSettings	m_settings;
	std::vector<MarkedArea>		m_markedAreas;
	/*! Height in page device units; zero or less: none given. */
	double						m_sketchHeight = -1.0;
	/*! Paint-device units per millimetre of the page. */
	double						m_pageScale = 1.0;
};

} // namespace PLANO

#endif // PLANO_Sketch2DDataH
