#ifndef PLANO_ConstructionViewSettingsH
#define PLANO_ConstructionViewSettingsH

#include <map>
#include <vector>

#include <QString>

#include <PLANO/AreaStyle.h>
#include <PLANO/MeasurementChainInfo.h>
#include <PLANO/MeasurementChainProperties.h>
#include <PLANO/SketchViewProperties.h>

class TiXmlElement;
class TiXmlNode;

namespace PLANO {

/*! Everything the user chooses for one 2D sketch and that is stored with the report settings:
	visibilities, background and grid, chain look and chains, area styles and report scales.
	Stored as the XML element Sketch2DOptions.
*/
class ConstructionViewSettings {
public:
	/*! Largest report and label scale factor: beyond it a sketch or its labels no longer fit a page. */
	static constexpr double MAX_REPORT_SCALE_FACTOR = 20;

	/*! Appends a comment, the Sketch2DOptions element and a separator comment to the parent. */
	void writeXML(TiXmlNode * parent) const;
	/*! Reads the first child element of the element when it is Sketch2DOptions; fields it does not
		mention keep their values. The chains are emptied when there is no Sketch2DOptions or when it
		reads. On an error a ZEK::Exception is thrown and the object is left unchanged.
	*/
	void readXML(const TiXmlElement * element);

	bool operator==(const ConstructionViewSettings & other) const;
	bool operator!=(const ConstructionViewSettings & other) const { return !(*this == other); }

	SketchViewProperties				m_viewProperties;
	MeasurementChainProperties			m_chainProperties;
	std::vector<MeasurementChainInfo>	m_measurementChains;
	/*! Field-condition name -> style. */
	std::map<QString, AreaStyle>		m_sourceStyles;
	/*! Output name -> style. */
	std::map<QString, AreaStyle>		m_outputStyles;
	/*! Initial-condition name -> style. */
	std::map<QString, AreaStyle>		m_initialStyles;
	/*! Multiplies the height of the sketch on a report page (read within 0.1 ... MAX_REPORT_SCALE_FACTOR). */
	double								m_reportScaleFactor = 1.0;
	/*! Scales the chain labels of a report sketch (read within 0.1 ... MAX_REPORT_SCALE_FACTOR). */
	double								m_reportLabelScaleFactor = 4.5;

private:
	/*! Reads one child of Sketch2DOptions; returns true for a style map element. */
	bool readChild(const TiXmlElement * child);
};

} // namespace PLANO

#endif // PLANO_ConstructionViewSettingsH
